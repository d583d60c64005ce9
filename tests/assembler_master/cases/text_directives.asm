; Delimited and quoted texts.
 .ASCIZ 'AB'
 .ASCIC 'AB'
 .ASCII /X/ "Y"
 .ASCII 'AB
 DEFM 'Hi'
 DEFM 'Hi
 DEFM 12
 .END
