; A formal without default and without actual ends the assembly.
 .MACRO M A=1,B
 .BYTE A,B
 .ENDM
 M 1
 .BYTE 9
 .END
