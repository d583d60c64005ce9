; In DB, .DB, DEFB and .DEFB a quoted text operand gives its characters wherever it stands;
; .BYTE keeps character constants of one or two characters.
 .RADIX 10
MSG DB 'HELLO',13,10,'$'
 DB 0DH,0AH,' CPU IS OK$'
 DEFB 'A'+80H, 'AB'
 .DB 'X'
 .BYTE 'AB'
 .BYTE 'A'
 DB ''
 DB
 .END
