; Bytes lie in -128 ... 255.
 .RADIX 10
 .BYTE 256
 .BYTE -128
 .BYTE 255, -1
 .END
