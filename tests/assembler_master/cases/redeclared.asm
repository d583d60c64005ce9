; A pending assignment declared twice, and a label defined twice.
X EQU UNDEF1
X EQU UNDEF2
L1: .BYTE 1
L1: .BYTE 2
 .END
