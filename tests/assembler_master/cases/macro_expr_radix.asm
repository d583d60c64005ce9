; A \expr actual is written in the current radix, so it reads back as the same
; value: a macro that counts down with it reaches zero in any radix.
 .MACRO DOWN N
 .BYTE N
 .IF NE N
 DOWN \N-1
 .ENDC
 .ENDM
 DOWN 0C
 .RADIX 8
 DOWN \5
 .RADIX 10
 DOWN \2
 .RADIX 30
 DOWN \1
 .END
