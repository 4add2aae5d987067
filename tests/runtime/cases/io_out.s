# IO.out_string prints a string's bytes as they are and IO.out_int an integer in decimal; both
# return self.
	.data
	.word	-1
s_tab:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"a\tb\n"
	.byte	0
	.align	2
	.word	-1
s_empty:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len0
	.byte	0
	.align	2
	.word	-1
c_len0:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	0
	.word	-1
c_len4:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	4
	.word	-1
s_bytes:					# a backslash, byte 200, byte 7 and a newline
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.byte	92
	.byte	200
	.byte	7
	.ascii	"\n"
	.byte	0
	.align	2
	.word	-1
i_max:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	2147483647
	.word	-1
i_min:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	-2147483648
	.word	-1
i_neg:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	-1
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_tab
	jal	t_print
	la	$a0 s_empty
	jal	t_print
	la	$a0 s_bytes
	jal	t_print
	la	$a0 int_const0
	jal	t_print_int
	la	$a0 t_blank
	jal	t_print
	la	$a0 i_neg
	jal	t_print_int
	la	$a0 t_blank
	jal	t_print
	la	$a0 i_max
	jal	t_print_int
	la	$a0 t_blank
	jal	t_print
	la	$a0 i_min
	jal	t_print_int
	jal	t_newline
	la	$a0 s_empty			# both return their receiver
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	IO.out_string
	seq	$a1 $a0 $s0
	jal	t_print_raw
	la	$a0 int_const7
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	IO.out_int
	seq	$s1 $a0 $s0			# kept where printing leaves it
	la	$a0 t_blank
	jal	t_print
	move	$a1 $s1
	jal	t_print_raw
	jal	t_newline
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
