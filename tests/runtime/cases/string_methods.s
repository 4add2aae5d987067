# String's methods: length; concat of every mix of empty, word-aligned and unaligned lengths;
# substr inside the string and at both ends. The receivers stay unchanged.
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
s_abc:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"abc"
	.byte	0
	.align	2
	.word	-1
s_abcd:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"abcd"
	.byte	0
	.align	2
	.word	-1
s_defg:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"defg"
	.byte	0
	.align	2
	.word	-1
s_efgh:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"efgh"
	.byte	0
	.align	2
	.word	-1
s_x:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len1
	.ascii	"x"
	.byte	0
	.align	2
	.word	-1
s_e:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len0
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
	.ascii	"] "
	.byte	0
	.align	2
	.word	-1
c_len0:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	0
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
c_len3:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	3
	.word	-1
c_len4:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	4
	.word	-1
c_len5:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	5
	.text
# show: prints "[{string}] {length}" and a newline for the String in $a0.
show:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 s_open
	jal	t_print
	lw	$a0 4($sp)
	jal	t_print
	la	$a0 s_close
	jal	t_print
	lw	$a0 4($sp)
	jal	String.length
	jal	t_print_int
	jal	t_newline
	lw	$ra 8($sp)
	addiu	$sp $sp 8
	jr	$ra
# concat: shows $a0.concat($a1).
concat:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	sw	$a1 0($sp)
	addiu	$sp $sp -4
	jal	String.concat
	jal	show
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
# substr: shows "hello".substr($a1, $a2) for two Int constants.
substr:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	sw	$a1 0($sp)
	addiu	$sp $sp -4
	sw	$a2 0($sp)
	addiu	$sp $sp -4
	la	$a0 s_hello
	jal	String.substr
	jal	show
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_hello
	jal	show
	la	$a0 s_e
	jal	show
	la	$a0 s_abc
	la	$a1 s_defg
	jal	concat
	la	$a0 s_abcd
	la	$a1 s_efgh
	jal	concat
	la	$a0 s_e
	la	$a1 s_x
	jal	concat
	la	$a0 s_x
	la	$a1 s_e
	jal	concat
	la	$a0 s_e
	la	$a1 s_e
	jal	concat
	la	$a0 s_abc			# a concat of a concat
	la	$a1 s_hello
	sw	$a1 0($sp)
	addiu	$sp $sp -4
	jal	String.concat
	move	$a1 $a0
	la	$a0 s_abcd
	jal	concat
	la	$a1 int_const1
	la	$a2 int_const3
	jal	substr
	la	$a1 int_const0
	la	$a2 int_const5
	jal	substr
	la	$a1 int_const5
	la	$a2 int_const0
	jal	substr
	la	$a1 int_const0
	la	$a2 int_const0
	jal	substr
	la	$a1 int_const4
	la	$a2 int_const1
	jal	substr
	la	$a0 s_abc			# the receivers are unchanged
	jal	show
	la	$a0 s_hello
	jal	show
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
