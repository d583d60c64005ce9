        .RADIX  10
        DB      256             ; reported once, by the master
        .REPT   2
        NOP
        .ENDR
        .IF     DF UNDEFINED
        NOP
        .ELSE
        DB      1
        .ENDC
X       EQU     Y+1             ; resolved at the end
        MVI     A,X
Y       EQU     4
        ORG     10H
        DS      2
Z:      DW      Z
        END
        NOP
