# Start-up: Main is made, initialized and sent main(); a program that returns ends with 0.
	.data
	.word	-1
s_hello:
	.word	5
	.word	8
	.word	String_dispTab
	.word	int_const14
	.ascii	"Hello, World.\n"
	.byte	0
	.align	2
	.word	-1
int_const14:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	14
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_hello
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	lw	$t1 8($a0)
	lw	$t1 12($t1)
	jalr	$t1
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
