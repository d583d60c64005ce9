; Location directives: "." and "$" are the location counter in every radix.
 ORG 0C000H
 . = . + 10H
HERE: .WORD HERE
 $ = $ + 2
 .WORD $
 ORG 100H + 10H
 .BYTE 1
 ORG UNKNOWN
 ORG
 .= 200H
 .BYTE 2
 .END
