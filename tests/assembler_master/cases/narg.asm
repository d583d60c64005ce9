; .NARG gives the number of actual arguments of the call.
 .MACRO COUNT A=0,B=0,C=0
 .NARG N
 .BYTE N
 .ENDM
 COUNT 1,2,3
 COUNT 1
 COUNT
 .END
