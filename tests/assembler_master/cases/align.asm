; .ALIGN raises the location to the next multiple; 2^63 must not overflow.
 . = 1001H
 .ALIGN WORD
A1: .WORD A1
 .ALIGN WORD
A2: .WORD A2
 .ALIGN 3
A3: .BYTE 0
 .ALIGN 63
 .ALIGN 64
 .END
