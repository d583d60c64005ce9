; Storage directives move the location; a count that fails is reported.
 .RADIX 10
 DS 2
A: .BYTE 1
 .BLKW 2
B: .BYTE 2
 DS NOWHERE
 DS -1
 .BLKL 1
C: .BYTE 3
 .END
