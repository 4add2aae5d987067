# Start-up: Main is a copy of Main_protObj that Main_init initialized (seven is 7 in the copy
# and still 0 in the prototype); a program whose main returns ends with status 0.
	.data
	.word	-1
s_hello:
	.word	5
	.word	8
	.word	String_dispTab
	.word	int_const13
	.ascii	"Hello, World."
	.byte	0
	.align	2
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
	lw	$t1 12($t1)			# out_string through the dispatch table
	jalr	$t1
	jal	t_newline
	lw	$a1 16($s0)
	lw	$a1 12($a1)
	jal	t_print_raw			# self.seven
	la	$a1 Main_protObj
	lw	$a1 16($a1)
	lw	$a1 12($a1)
	jal	t_print_raw			# the prototype's seven
	jal	t_newline
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
