; Include files: messages name the include file; a name without quotes is taken as
; written, case kept.
 .BYTE 1
 .INCLUDE 'inc_data.inc'
 .BYTE 3
 .INCLUDE inc_data.inc
 .INCLUDE 'missing.inc'
 .INCLUDE
 .END
