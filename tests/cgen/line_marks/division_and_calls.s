Main.main:
	addiu	$sp $sp -20
	sw	$fp 20($sp)
	sw	$s0 16($sp)
	sw	$ra 12($sp)
_lm17:
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 int_const2
	jal	Object.copy
_lm18:
	lw	$t1 12($a0)
_lm19:
	neg	$t1 $t1
	sw	$t1 12($a0)
	move	$s2 $a0
	la	$a0 int_const3
	jal	Object.copy
_lm20:
	lw	$t2 12($a0)
	lw	$t1 12($s2)
_lm21:
	mul	$t1 $t1 $t2
	sw	$t1 12($a0)
	move	$s1 $a0
	la	$a0 int_const4
	jal	Object.copy
_lm22:
	lw	$t2 12($a0)
	lw	$t1 12($s1)
_lm23:
	sub	$t1 $t1 $t2
	sw	$t1 12($a0)
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	lw	$a0 12($s0)
	sw	$s1 0($fp)
	sw	$s2 4($fp)
	bne	$a0 $zero label0
	la	$a0 str_const0
	li	$t1 16
	jal	_dispatch_abort
_lm24:
label0:
	lw	$t1 8($a0)
	lw	$t1 28($t1)
	jalr		$t1
_lm25:
	lw	$s1 0($fp)
	lw	$s2 4($fp)
	lw	$a0 12($s0)
	sw	$s1 0($fp)
	sw	$s2 4($fp)
	bne	$a0 $zero label1
	la	$a0 str_const0
	li	$t1 17
	jal	_dispatch_abort
_lm26:
label1:
	la	$t1 Counter_dispTab
	lw	$t1 32($t1)
	jalr		$t1
_lm27:
	lw	$s1 0($fp)
	lw	$s2 4($fp)
	lw	$a0 12($s0)
	bne	$a0 $zero label3
	la	$a0 str_const0
	li	$t1 18
	jal	_case_abort2
_lm28:
label3:
	lw	$t2 0($a0)
	blt	$t2 2 label4
	bgt	$t2 2 label4
	move	$s1 $a0
	move	$a0 $s1
	b	label2
label4:
	blt	$t2 0 label5
	bgt	$t2 6 label5
	move	$s1 $a0
	move	$a0 $s0
	sw	$s1 0($fp)
	sw	$s2 4($fp)
	bne	$a0 $zero label6
	la	$a0 str_const0
	li	$t1 18
	jal	_dispatch_abort
_lm29:
label6:
	lw	$t1 8($a0)
	lw	$t1 0($t1)
	jalr		$t1
_lm30:
	lw	$s1 0($fp)
	lw	$s2 4($fp)
	b	label2
label5:
	jal	_case_abort
_lm31:
label2:
	lw	$fp 20($sp)
	lw	$s0 16($sp)
	lw	$ra 12($sp)
	addiu	$sp $sp 20
	jr	$ra	
Counter.bump:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
_lm32:
	addiu	$fp $sp 4
	move	$s0 $a0
	lw	$s1 12($s0)
	lw	$a0 16($fp)
	jal	Object.copy
_lm33:
	lw	$t2 12($a0)
	lw	$t1 12($s1)
_lm34:
	add	$t1 $t1 $t2
	sw	$t1 12($a0)
	sw	$a0 12($s0)
	move	$a0 $s0
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 20
	jr	$ra	
Counter.twice:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
_lm35:
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$t1 class_objTab
	lw	$t2 0($s0)
	sll	$t2 $t2 3
	addu	$t1 $t1 $t2
	move	$s1 $t1
	lw	$a0 0($t1)
	jal	Object.copy
_lm36:
	sw	$s1 0($fp)
	lw	$t1 4($s1)
	jalr		$t1
_lm37:
	lw	$s1 0($fp)
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra	
_lend:

---- table ----
	.data
	.align	2
	.word	1414417494
	.word	10
	.word	38
	.word	_lend
	.word	Object_init
	.word	_lm0
	.word	0
	.word	_lb0
	.word	_lf0
	.word	String_init
	.word	_lm1
	.word	0
	.word	_lb1
	.word	_lf0
	.word	Bool_init
	.word	_lm3
	.word	0
	.word	_lb2
	.word	_lf0
	.word	Int_init
	.word	_lm5
	.word	0
	.word	_lb3
	.word	_lf0
	.word	IO_init
	.word	_lm7
	.word	0
	.word	_lb4
	.word	_lf0
	.word	Main_init
	.word	_lm9
	.word	1
	.word	_lb5
	.word	_lf1
	.word	Counter_init
	.word	_lm13
	.word	1
	.word	_lb6
	.word	_lf1
	.word	Main.main
	.word	_lm17
	.word	2
	.word	_lb7
	.word	_lf1
	.word	Counter.bump
	.word	_lm32
	.word	1
	.word	_lb8
	.word	_lf1
	.word	Counter.twice
	.word	_lm35
	.word	1
	.word	_lb9
	.word	_lf1
	.word	_lm0
	.word	0
	.word	_lm1
	.word	0
	.word	_lm2
	.word	0
	.word	_lm3
	.word	0
	.word	_lm4
	.word	0
	.word	_lm5
	.word	0
	.word	_lm6
	.word	0
	.word	_lm7
	.word	0
	.word	_lm8
	.word	0
	.word	_lm9
	.word	11
	.word	_lm10
	.word	11
	.word	_lm11
	.word	12
	.word	_lm12
	.word	12
	.word	_lm13
	.word	3
	.word	_lm14
	.word	3
	.word	_lm15
	.word	4
	.word	_lm16
	.word	4
	.word	_lm17
	.word	14
	.word	_lm18
	.word	16
	.word	_lm19
	.word	16
	.word	_lm20
	.word	16
	.word	_lm21
	.word	16
	.word	_lm22
	.word	16
	.word	_lm23
	.word	16
	.word	_lm24
	.word	16
	.word	_lm25
	.word	16
	.word	_lm26
	.word	17
	.word	_lm27
	.word	17
	.word	_lm28
	.word	18
	.word	_lm29
	.word	18
	.word	_lm30
	.word	18
	.word	_lm31
	.word	18
	.word	_lm32
	.word	6
	.word	_lm33
	.word	6
	.word	_lm34
	.word	6
	.word	_lm35
	.word	8
	.word	_lm36
	.word	8
	.word	_lm37
	.word	8
_lb0:
	.ascii	"Object.<init>"
	.byte	0	
_lb1:
	.ascii	"String.<init>"
	.byte	0	
_lb2:
	.ascii	"Bool.<init>"
	.byte	0	
_lb3:
	.ascii	"Int.<init>"
	.byte	0	
_lb4:
	.ascii	"IO.<init>"
	.byte	0	
_lb5:
	.ascii	"Main.<init>"
	.byte	0	
_lb6:
	.ascii	"Counter.<init>"
	.byte	0	
_lb7:
	.ascii	"Main.main"
	.byte	0	
_lb8:
	.ascii	"Counter.bump"
	.byte	0	
_lb9:
	.ascii	"Counter.twice"
	.byte	0	
_lf0:
	.ascii	"<basic class>"
	.byte	0	
_lf1:
	.ascii	"division_and_calls.vorn"
	.byte	0	
