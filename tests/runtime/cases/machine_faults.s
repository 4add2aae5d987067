# Machine exceptions, chosen by the input, become runtime errors: overflow of add, sub and neg,
# division by zero (the assembler's div checks the divisor), and any other exception by its
# code: an unaligned load (4), a store outside memory (7), a jump outside the text (6).
#@ modes: nogc gc
	.data
	.word	-1
s_before:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len7
	.ascii	"before\n"
	.byte	0
	.align	2
	.word	-1
c_len7:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	7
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
	li	$t1 2147483647
	li	$t2 1
	bne	$t0 1 fault_sub
	add	$t1 $t1 $t2
fault_sub:
	li	$t1 -2147483648
	bne	$t0 2 fault_neg
	sub	$t1 $t1 $t2
fault_neg:
	bne	$t0 3 fault_div
	neg	$t1 $t1
fault_div:
	li	$t2 0
	bne	$t0 4 fault_load
	div	$t1 $t1 $t2
fault_load:
	li	$t1 1
	bne	$t0 5 fault_store
	lw	$t1 0($t1)
fault_store:
	bne	$t0 6 fault_jump
	sw	$t1 0($zero)
fault_jump:
	jr	$zero
