; The radix lies in 2 ... 49.
 .RADIX 50
 .RADIX 49
 .WORD 10
 .RADIX 1
 .END
