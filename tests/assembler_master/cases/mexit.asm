; .MEXIT leaves the macro expansion.
 .MACRO M
 .BYTE 1
 .MEXIT
 .BYTE 2
 .ENDM
 M
 .MEXIT
 .BYTE 3
 .END
