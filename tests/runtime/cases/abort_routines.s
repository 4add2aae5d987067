# The abort routines of dispatch and case, chosen by the input: dispatch on void and case on
# void name the file and line they are given; no matching branch names the value's class.
# Each error is a line of its own and ends the program with status 1.
#@ modes: nogc gc
	.data
	.word	-1
s_before:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len6
	.ascii	"before"
	.byte	0
	.align	2
	.word	-1
c_len6:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	6
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_before
	jal	t_print
	move	$a0 $s0
	jal	IO.in_int
	lw	$t0 12($a0)
	beq	$t0 2 case_void
	beq	$t0 3 case_class
	la	$a0 str_const10			# dispatch on void at main.vorn:12
	li	$t1 12
	jal	_dispatch_abort
case_void:
	la	$a0 str_const10			# case on void at main.vorn:7
	li	$t1 7
	jal	_case_abort2
case_class:
	la	$a0 Pair_protObj		# a case on a Pair that no branch matches
	jal	Object.copy
	move	$s1 $a0
	lw	$t2 0($s1)
	jal	_case_abort
