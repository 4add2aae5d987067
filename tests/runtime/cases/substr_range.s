# String.substr(i, l) on "hello" with i and l read from the input: inside the string it gives
# the characters; a negative index or length, or a range past the end, stops the program with
# "substr index out of range" on a line of its own and status 1.
#@ modes: nogc gc_t
	.data
	.word	-1
s_hello:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len5
	.ascii	"hello"
	.byte	0
	.align	2
	.word	-1
s_open:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len1
	.ascii	"["
	.byte	0
	.align	2
	.word	-1
s_close:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len2
	.ascii	"]\n"
	.byte	0
	.align	2
	.word	-1
c_len1:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	1
	.word	-1
c_len2:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	2
	.word	-1
c_len5:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	5
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_open
	jal	t_print
	move	$a0 $s0
	jal	IO.in_int
	sw	$a0 0($sp)			# i
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	IO.in_int
	sw	$a0 0($sp)			# l
	addiu	$sp $sp -4
	la	$a0 s_hello
	jal	String.substr
	jal	t_print
	la	$a0 s_close
	jal	t_print
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
