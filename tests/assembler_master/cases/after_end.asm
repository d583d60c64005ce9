 .BYTE 1
 .END
; a comment is fine
 .BYTE 2
 .BYTE 3
