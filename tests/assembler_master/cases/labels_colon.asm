; A label with colon; what follows it on the line is a statement of its own.
L1: .BYTE 1
L2:
L3: L4: .BYTE 2
 .WORD L1, L2, L3, L4
 .END
