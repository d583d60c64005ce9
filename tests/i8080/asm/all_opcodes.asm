; Every documented 8080 instruction, once each.
        ORG 0
        NOP
        LXI B,1234H
        DAD B
        INX B
        DCX B
        LXI D,1235H
        DAD D
        INX D
        DCX D
        LXI H,1236H
        DAD H
        INX H
        DCX H
        LXI SP,1237H
        DAD SP
        INX SP
        DCX SP
        STAX B
        STAX D
        LDAX B
        LDAX D
        SHLD 0ABCDH
        LHLD 0ABCDH
        STA 1000H
        LDA 1000H
        INR B
        DCR B
        MVI B,40H
        INR C
        DCR C
        MVI C,41H
        INR D
        DCR D
        MVI D,42H
        INR E
        DCR E
        MVI E,43H
        INR H
        DCR H
        MVI H,44H
        INR L
        DCR L
        MVI L,45H
        INR M
        DCR M
        MVI M,46H
        INR A
        DCR A
        MVI A,47H
        RLC
        RRC
        RAL
        RAR
        DAA
        CMA
        STC
        CMC
        MOV B,B
        MOV B,C
        MOV B,D
        MOV B,E
        MOV B,H
        MOV B,L
        MOV B,M
        MOV B,A
        MOV C,B
        MOV C,C
        MOV C,D
        MOV C,E
        MOV C,H
        MOV C,L
        MOV C,M
        MOV C,A
        MOV D,B
        MOV D,C
        MOV D,D
        MOV D,E
        MOV D,H
        MOV D,L
        MOV D,M
        MOV D,A
        MOV E,B
        MOV E,C
        MOV E,D
        MOV E,E
        MOV E,H
        MOV E,L
        MOV E,M
        MOV E,A
        MOV H,B
        MOV H,C
        MOV H,D
        MOV H,E
        MOV H,H
        MOV H,L
        MOV H,M
        MOV H,A
        MOV L,B
        MOV L,C
        MOV L,D
        MOV L,E
        MOV L,H
        MOV L,L
        MOV L,M
        MOV L,A
        MOV M,B
        MOV M,C
        MOV M,D
        MOV M,E
        MOV M,H
        MOV M,L
        HLT
        MOV M,A
        MOV A,B
        MOV A,C
        MOV A,D
        MOV A,E
        MOV A,H
        MOV A,L
        MOV A,M
        MOV A,A
        ADD B
        ADD C
        ADD D
        ADD E
        ADD H
        ADD L
        ADD M
        ADD A
        ADC B
        ADC C
        ADC D
        ADC E
        ADC H
        ADC L
        ADC M
        ADC A
        SUB B
        SUB C
        SUB D
        SUB E
        SUB H
        SUB L
        SUB M
        SUB A
        SBB B
        SBB C
        SBB D
        SBB E
        SBB H
        SBB L
        SBB M
        SBB A
        ANA B
        ANA C
        ANA D
        ANA E
        ANA H
        ANA L
        ANA M
        ANA A
        XRA B
        XRA C
        XRA D
        XRA E
        XRA H
        XRA L
        XRA M
        XRA A
        ORA B
        ORA C
        ORA D
        ORA E
        ORA H
        ORA L
        ORA M
        ORA A
        CMP B
        CMP C
        CMP D
        CMP E
        CMP H
        CMP L
        CMP M
        CMP A
        RNZ
        JNZ 0C000H
        CNZ 0D000H
        RZ
        JZ 0C001H
        CZ 0D001H
        RNC
        JNC 0C002H
        CNC 0D002H
        RC
        JC 0C003H
        CC 0D003H
        RPO
        JPO 0C004H
        CPO 0D004H
        RPE
        JPE 0C005H
        CPE 0D005H
        RP
        JP 0C006H
        CP 0D006H
        RM
        JM 0C007H
        CM 0D007H
        POP B
        PUSH B
        POP D
        PUSH D
        POP H
        PUSH H
        POP PSW
        PUSH PSW
        RET
        PCHL
        SPHL
        JMP 0100H
        CALL 0200H
        OUT 10H
        IN 20H
        XTHL
        XCHG
        DI
        EI
        ADI 1
        ACI 2
        SUI 3
        SBI 4
        ANI 5
        XRI 6
        ORI 7
        CPI 8
        RST 0
        RST 1
        RST 2
        RST 3
        RST 4
        RST 5
        RST 6
        RST 7
        END
