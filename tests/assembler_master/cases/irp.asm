; Indefinite repeats over a list and over characters.
 .IRP X,<1,2,3>
 .BYTE X
 .ENDR
 .IRPC C,ABC
 .BYTE C
 .ENDR
 .IRP Y,^/4,5/
 .BYTE Y
 .ENDR
 .IRP Z
 .ENDR
 .IRP ,<1>
 .ENDR
 .IRP Q,<1,2
 .ENDR
 .END
