; Without a CPU the radix is 16: 10 is 16, 10D is 269 (D is a digit), 17Q is 15.
 .WORD 10, 10D, 17Q
 .WORD 1G
 .RADIX 10
 .WORD 10D, 101B, 0FFH, 10
 .END
