; Forward references get placeholders that the backpatch overwrites.
 .RADIX 10
 .WORD FWD, FWD+1
FWD EQU 300
 .BYTE SMALL
SMALL EQU 7
 .END
