; An empty actual takes the formal's default.
 .MACRO M A=1,B
 .BYTE A,B
 .ENDM
 M ,5
 M 7,8
 .END
