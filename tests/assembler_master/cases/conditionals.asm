; Conditional blocks, nested blocks and subconditionals.
 .IF EQ 0
 .BYTE 1
 .ELSE
 .BYTE 2
 .ENDC
 .IF NDF X
 .BYTE 3
 .ENDC
X EQU 1
 .IF NDF X
 .BYTE 4
 .ENDC
 .IF NE X
 .BYTE 5
 .IF GT X-1
 .BYTE 6
 .ENDC
 .IFF
 .BYTE 7
 .IFT
 .BYTE 8
 .ENDC
 .IF EQ,X
 .BYTE 9
 .ENDC
 .IF FOO X
 .BYTE 0A
 .ENDC
 .IF EQ 1
 .ELSE
 .BYTE 0B
 .ELSE
 .BYTE 0C
 .ENDC
 .END
