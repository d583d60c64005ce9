        ORG 0
        MOV A,Q
        MVI A,300
        RST 8
        MOV A
        LXI PSW,1
        PUSH SP
        FOO 1,2
        JMP NOWHERE
        STAX H
        MVI M
        NOP
        END
