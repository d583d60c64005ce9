; A macro that calls itself without end stops the assembly with an error.
 .MACRO R
 R
 .ENDM
 R
 .BYTE 2
 .END
