; A repeat block is assembled count times, and at least once.
 .REPT 3
 .BYTE 1
 .ENDR
 .REPT 0
 .BYTE 2
 .ENDR
 .END
