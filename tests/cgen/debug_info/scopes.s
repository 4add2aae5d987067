	.file	1 "scopes.vorn"
	.type	Shape.area, @function
	.cfi_startproc
	.loc	1 3
	addiu	$sp $sp -12
	.cfi_def_cfa_offset	12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
.Ldi21 = .
	.cfi_offset	30, 0
	.cfi_offset	16, -4
	.cfi_offset	31, -8
	.cfi_escape	0x10, 17, 3, 6, 35, 0
	.cfi_escape	0x10, 18, 3, 6, 35, 4
	.cfi_escape	0x10, 19, 3, 6, 35, 8
	.cfi_escape	0x10, 20, 3, 6, 35, 12
	.cfi_escape	0x10, 21, 3, 6, 35, 16
	.cfi_escape	0x10, 22, 3, 6, 35, 20
_lm13:
	addiu	$fp $sp 4
	.cfi_def_cfa	30, 8
	move	$s0 $a0
	.loc	1 3 prologue_end
	la	$a0 int_const0
.Ldi22 = .
	.cfi_def_cfa	29, 12
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra	
	.cfi_endproc
	.size	Shape.area, .-Shape.area
.Ldi23 = .
Main.pick:
	.type	Main.pick, @function
	.cfi_startproc
	.loc	1 10
	addiu	$sp $sp -28
	.cfi_def_cfa_offset	28
	sw	$fp 28($sp)
	sw	$s0 24($sp)
	sw	$ra 20($sp)
.Ldi24 = .
	.cfi_offset	30, 0
	.cfi_offset	16, -4
	.cfi_offset	31, -8
	.cfi_escape	0x10, 17, 3, 6, 35, 0
	.cfi_escape	0x10, 18, 3, 6, 35, 4
	.cfi_escape	0x10, 19, 3, 6, 35, 8
	.cfi_escape	0x10, 20, 3, 6, 35, 12
	.cfi_escape	0x10, 21, 3, 6, 35, 16
	.cfi_escape	0x10, 22, 3, 6, 35, 20
_lm14:
	addiu	$fp $sp 4
	.cfi_def_cfa	30, 24
	move	$s0 $a0
	.loc	1 11 prologue_end
	lw	$a0 32($fp)
	bne	$a0 $zero label1
	la	$a0 str_const1
	li	$t1 11
	jal	_case_abort2
_lm15:
	.loc	1 11
label1:
	lw	$t2 0($a0)
	blt	$t2 6 label2
	bgt	$t2 6 label2
.Ldi25 = .
	move	$s1 $a0
	.loc	1 13
.Ldi26 = .
.Ldi27 = .
	lw	$s3 28($fp)
	la	$a0 int_const1
	jal	Object.copy
_lm16:
	.loc	1 13
	lw	$t2 12($a0)
	lw	$t1 12($s3)
_lm17:
	add	$t1 $t1 $t2
	sw	$t1 12($a0)
	move	$s2 $a0
	.loc	1 14
.Ldi28 = .
.Ldi29 = .
	move	$s4 $s2
	la	$a0 int_const2
	lw	$t1 12($s4)
	lw	$t2 12($a0)
	la	$a0 bool_const1
	blt	$t1 $t2 label3
	la	$a0 bool_const0
label3:
	move	$s3 $a0
	.loc	1 15
	lw	$t1 12($s3)
	beqz	$t1 label4
	move	$a0 $s2
	b	label5
label4:
	move	$a0 $s1
	sw	$s1 0($fp)
	sw	$s2 4($fp)
	sw	$s3 8($fp)
	sw	$s4 12($fp)
	bne	$a0 $zero label6
	la	$a0 str_const1
	li	$t1 15
	jal	_dispatch_abort
_lm18:
	.loc	1 15
label6:
	lw	$t1 8($a0)
	lw	$t1 12($t1)
	jalr		$t1
_lm19:
	.loc	1 15
	lw	$s1 0($fp)
	lw	$s2 4($fp)
	lw	$s3 8($fp)
	lw	$s4 12($fp)
label5:
	b	label0
label2:
	blt	$t2 0 label7
	bgt	$t2 6 label7
.Ldi30 = .
	move	$s1 $a0
	.loc	1 16
	la	$a0 int_const0
	b	label0
label7:
	jal	_case_abort
_lm20:
	.loc	1 16
label0:
	.loc	1 11
.Ldi31 = .
	.cfi_def_cfa	29, 28
	lw	$fp 28($sp)
	lw	$s0 24($sp)
	lw	$ra 20($sp)
	addiu	$sp $sp 36
	jr	$ra	
	.cfi_endproc
	.size	Main.pick, .-Main.pick
.Ldi32 = .
Main.main:
	.type	Main.main, @function
	.cfi_startproc
	.loc	1 20
	addiu	$sp $sp -16
	.cfi_def_cfa_offset	16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
.Ldi33 = .
	.cfi_offset	30, 0
	.cfi_offset	16, -4
	.cfi_offset	31, -8
	.cfi_escape	0x10, 17, 3, 6, 35, 0
	.cfi_escape	0x10, 18, 3, 6, 35, 4
	.cfi_escape	0x10, 19, 3, 6, 35, 8
	.cfi_escape	0x10, 20, 3, 6, 35, 12
	.cfi_escape	0x10, 21, 3, 6, 35, 16
	.cfi_escape	0x10, 22, 3, 6, 35, 20
_lm21:
	addiu	$fp $sp 4
	.cfi_def_cfa	30, 12
	move	$s0 $a0
	.loc	1 21 prologue_end
	.loc	1 22
	la	$a0 Shape_protObj
	jal	Object.copy
_lm22:
	.loc	1 22
	sw	$s1 0($fp)
	jal	Shape_init
_lm23:
	.loc	1 22
	lw	$s1 0($fp)
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 int_const1
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	sw	$s1 0($fp)
	bne	$a0 $zero label8
	la	$a0 str_const1
	li	$t1 22
	jal	_dispatch_abort
_lm24:
	.loc	1 22
label8:
	lw	$t1 8($a0)
	lw	$t1 28($t1)
	jalr		$t1
_lm25:
	.loc	1 22
	lw	$s1 0($fp)
	sw	$a0 12($s0)
	.loc	1 23
.Ldi34 = .
	la	$s1 str_const2
	sw	$s1 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	sw	$s1 0($fp)
	bne	$a0 $zero label9
	la	$a0 str_const1
	li	$t1 23
	jal	_dispatch_abort
_lm26:
	.loc	1 23
label9:
	lw	$t1 8($a0)
	lw	$t1 12($t1)
	jalr		$t1
_lm27:
	.loc	1 23
	lw	$s1 0($fp)
.Ldi35 = .
	.cfi_def_cfa	29, 16
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra	
	.cfi_endproc
	.size	Main.main, .-Main.main
.Ldi36 = .
_lend:

---- sections ----
	.section	.debug_abbrev,"",@progbits
.Ldebug_abbrev0:
	.uleb128	1
	.uleb128	17
	.byte	1
	.uleb128	3
	.uleb128	8
	.uleb128	27
	.uleb128	8
	.uleb128	37
	.uleb128	8
	.uleb128	19
	.uleb128	11
	.uleb128	17
	.uleb128	1
	.uleb128	18
	.uleb128	1
	.uleb128	16
	.uleb128	23
	.byte	0
	.byte	0
	.uleb128	2
	.uleb128	46
	.byte	1
	.uleb128	3
	.uleb128	8
	.uleb128	58
	.uleb128	11
	.uleb128	59
	.uleb128	5
	.uleb128	17
	.uleb128	1
	.uleb128	18
	.uleb128	1
	.byte	0
	.byte	0
	.uleb128	3
	.uleb128	5
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	73
	.uleb128	19
	.uleb128	2
	.uleb128	24
	.byte	0
	.byte	0
	.uleb128	4
	.uleb128	52
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	73
	.uleb128	19
	.uleb128	2
	.uleb128	24
	.byte	0
	.byte	0
	.uleb128	5
	.uleb128	11
	.byte	1
	.uleb128	17
	.uleb128	1
	.uleb128	18
	.uleb128	1
	.byte	0
	.byte	0
	.uleb128	6
	.uleb128	36
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	62
	.uleb128	11
	.uleb128	11
	.uleb128	11
	.byte	0
	.byte	0
	.uleb128	7
	.uleb128	15
	.byte	0
	.uleb128	11
	.uleb128	11
	.uleb128	73
	.uleb128	19
	.byte	0
	.byte	0
	.uleb128	8
	.uleb128	19
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	60
	.uleb128	25
	.byte	0
	.byte	0
	.uleb128	9
	.uleb128	22
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	73
	.uleb128	19
	.byte	0
	.byte	0
	.uleb128	10
	.uleb128	5
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	73
	.uleb128	19
	.uleb128	2
	.uleb128	23
	.byte	0
	.byte	0
	.uleb128	11
	.uleb128	52
	.byte	0
	.uleb128	3
	.uleb128	8
	.uleb128	73
	.uleb128	19
	.uleb128	2
	.uleb128	23
	.byte	0
	.byte	0
	.byte	0
	.section	.debug_line,"",@progbits
.Ldebug_line0:
	.section	.debug_info,"",@progbits
.Ldebug_info0:
	.4byte	.Ldinfo_end-.Ldinfo_start
.Ldinfo_start:
	.2byte	4
	.4byte	.Ldebug_abbrev0
	.byte	4
	.uleb128	1
	.asciz	"scopes.vorn"
	.asciz	"/the/folder"
	.asciz	"vornc"
	.byte	12
	.4byte	Object_init
	.4byte	.Ldi36
	.4byte	.Ldebug_line0
.Ldt_char:
	.uleb128	6
	.asciz	"char"
	.byte	6
	.byte	1
.Ldt_Bool:
	.uleb128	6
	.asciz	"Bool"
	.byte	2
	.byte	4
.Ldt_Int:
	.uleb128	6
	.asciz	"Int"
	.byte	5
	.byte	4
.Ldt_Main:
	.uleb128	7
	.byte	4
	.4byte	.Ldt_Main_struct-.Ldebug_info0
.Ldt_Main_struct:
	.uleb128	8
	.asciz	"Main"
.Ldt_Object:
	.uleb128	7
	.byte	4
	.4byte	.Ldt_Object_struct-.Ldebug_info0
.Ldt_Object_struct:
	.uleb128	8
	.asciz	"Object"
.Ldt_Shape:
	.uleb128	7
	.byte	4
	.4byte	.Ldt_Shape_struct-.Ldebug_info0
.Ldt_Shape_struct:
	.uleb128	8
	.asciz	"Shape"
.Ldt_String:
	.uleb128	9
	.asciz	"String"
	.4byte	.Ldt_char_pointer-.Ldebug_info0
.Ldt_char_pointer:
	.uleb128	7
	.byte	4
	.4byte	.Ldt_char-.Ldebug_info0
	.uleb128	2
	.asciz	"Shape_init"
	.byte	1
	.2byte	1
	.4byte	Shape_init
	.4byte	.Ldi5
	.uleb128	11
	.asciz	"self"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl0
	.uleb128	11
	.asciz	"name"
	.4byte	.Ldt_String-.Ldebug_info0
	.4byte	.Ldl1
	.byte	0
	.uleb128	2
	.asciz	"Main_init"
	.byte	1
	.2byte	6
	.4byte	Main_init
	.4byte	.Ldi20
	.uleb128	11
	.asciz	"self"
	.4byte	.Ldt_Main-.Ldebug_info0
	.4byte	.Ldl2
	.uleb128	11
	.asciz	"count"
	.4byte	.Ldt_Int-.Ldebug_info0
	.4byte	.Ldl3
	.uleb128	11
	.asciz	"shape"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl4
	.byte	0
	.uleb128	2
	.asciz	"Shape.area"
	.byte	1
	.2byte	3
	.4byte	Shape.area
	.4byte	.Ldi23
	.uleb128	11
	.asciz	"self"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl5
	.uleb128	11
	.asciz	"name"
	.4byte	.Ldt_String-.Ldebug_info0
	.4byte	.Ldl6
	.byte	0
	.uleb128	2
	.asciz	"Main.pick"
	.byte	1
	.2byte	10
	.4byte	Main.pick
	.4byte	.Ldi32
	.uleb128	10
	.asciz	"s"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl7
	.uleb128	10
	.asciz	"n"
	.4byte	.Ldt_Int-.Ldebug_info0
	.4byte	.Ldl8
	.uleb128	11
	.asciz	"self"
	.4byte	.Ldt_Main-.Ldebug_info0
	.4byte	.Ldl9
	.uleb128	11
	.asciz	"count"
	.4byte	.Ldt_Int-.Ldebug_info0
	.4byte	.Ldl10
	.uleb128	11
	.asciz	"shape"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl11
	.uleb128	5
	.4byte	.Ldi25
	.4byte	.Ldi30
	.uleb128	4
	.asciz	"q"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.uleb128	1
	.byte	97
	.uleb128	5
	.4byte	.Ldi26
	.4byte	.Ldi30
	.uleb128	4
	.asciz	"a"
	.4byte	.Ldt_Int-.Ldebug_info0
	.uleb128	2
	.byte	130, 12
	.uleb128	5
	.4byte	.Ldi28
	.4byte	.Ldi30
	.uleb128	4
	.asciz	"b"
	.4byte	.Ldt_Bool-.Ldebug_info0
	.uleb128	2
	.byte	131, 12
	.byte	0
	.byte	0
	.byte	0
	.uleb128	5
	.4byte	.Ldi30
	.4byte	.Ldi31
	.uleb128	4
	.asciz	"o"
	.4byte	.Ldt_Object-.Ldebug_info0
	.uleb128	1
	.byte	97
	.byte	0
	.byte	0
	.uleb128	2
	.asciz	"Main.main"
	.byte	1
	.2byte	20
	.4byte	Main.main
	.4byte	.Ldi36
	.uleb128	11
	.asciz	"self"
	.4byte	.Ldt_Main-.Ldebug_info0
	.4byte	.Ldl12
	.uleb128	11
	.asciz	"count"
	.4byte	.Ldt_Int-.Ldebug_info0
	.4byte	.Ldl13
	.uleb128	11
	.asciz	"shape"
	.4byte	.Ldt_Shape-.Ldebug_info0
	.4byte	.Ldl14
	.uleb128	5
	.4byte	.Ldi34
	.4byte	.Ldi35
	.uleb128	4
	.asciz	"late"
	.4byte	.Ldt_String-.Ldebug_info0
	.uleb128	3
	.byte	129, 16, 159
	.byte	0
	.byte	0
	.byte	0
.Ldinfo_end:
	.section	.debug_loc,"",@progbits
.Ldl0:
	.4byte	.Ldi3-Object_init
	.4byte	.Ldi4-Object_init
	.2byte	1
	.byte	96
	.4byte	0
	.4byte	0
.Ldl1:
	.4byte	.Ldi3-Object_init
	.4byte	.Ldi4-Object_init
	.2byte	6
	.byte	128, 12, 6, 35, 16, 159
	.4byte	0
	.4byte	0
.Ldl2:
	.4byte	.Ldi18-Object_init
	.4byte	.Ldi19-Object_init
	.2byte	1
	.byte	96
	.4byte	0
	.4byte	0
.Ldl3:
	.4byte	.Ldi18-Object_init
	.4byte	.Ldi19-Object_init
	.2byte	5
	.byte	128, 12, 6, 35, 12
	.4byte	0
	.4byte	0
.Ldl4:
	.4byte	.Ldi18-Object_init
	.4byte	.Ldi19-Object_init
	.2byte	2
	.byte	128, 16
	.4byte	0
	.4byte	0
.Ldl5:
	.4byte	.Ldi21-Object_init
	.4byte	.Ldi22-Object_init
	.2byte	1
	.byte	96
	.4byte	0
	.4byte	0
.Ldl6:
	.4byte	.Ldi21-Object_init
	.4byte	.Ldi22-Object_init
	.2byte	6
	.byte	128, 12, 6, 35, 16, 159
	.4byte	0
	.4byte	0
.Ldl7:
	.4byte	.Ldi24-Object_init
	.4byte	.Ldi31-Object_init
	.2byte	2
	.byte	142, 32
	.4byte	0
	.4byte	0
.Ldl8:
	.4byte	.Ldi24-Object_init
	.4byte	.Ldi31-Object_init
	.2byte	5
	.byte	142, 28, 6, 35, 12
	.4byte	0
	.4byte	0
.Ldl9:
	.4byte	.Ldi24-Object_init
	.4byte	.Ldi31-Object_init
	.2byte	1
	.byte	96
	.4byte	0
	.4byte	0
.Ldl10:
	.4byte	.Ldi24-Object_init
	.4byte	.Ldi31-Object_init
	.2byte	5
	.byte	128, 12, 6, 35, 12
	.4byte	0
	.4byte	0
.Ldl11:
	.4byte	.Ldi24-Object_init
	.4byte	.Ldi31-Object_init
	.2byte	2
	.byte	128, 16
	.4byte	0
	.4byte	0
.Ldl12:
	.4byte	.Ldi33-Object_init
	.4byte	.Ldi35-Object_init
	.2byte	1
	.byte	96
	.4byte	0
	.4byte	0
.Ldl13:
	.4byte	.Ldi33-Object_init
	.4byte	.Ldi35-Object_init
	.2byte	5
	.byte	128, 12, 6, 35, 12
	.4byte	0
	.4byte	0
.Ldl14:
	.4byte	.Ldi33-Object_init
	.4byte	.Ldi35-Object_init
	.2byte	2
	.byte	128, 16
	.4byte	0
	.4byte	0
	.text
