; More actuals than formals end the assembly.
 .MACRO M A=1,B
 .BYTE A,B
 .ENDM
 M 1,2,3
 .BYTE 9
 .END
