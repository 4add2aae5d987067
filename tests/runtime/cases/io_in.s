# IO.in_string reads a line without its newline (nor a carriage return before it), whatever its
# length; IO.in_int takes the integer at the start of a line (blanks and tabs, an optional sign,
# digits) or 0, and skips the rest of the line. At end of input they give "" and 0, again and
# again; a last line without a newline counts. Numbers no Int holds: in_int_range.s.
	.data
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
	.text
# read_string: prints "[{line}]".
read_string:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	la	$a0 s_open
	jal	t_print
	move	$a0 $s0
	jal	IO.in_string
	jal	t_print
	la	$a0 s_close
	jal	t_print
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
# read_length: prints the length of the line.
read_length:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	IO.in_string
	jal	String.length
	jal	t_print_int
	jal	t_newline
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
# read_int: prints the integer of the line.
read_int:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	IO.in_int
	jal	t_print_int
	jal	t_newline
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
	jal	read_string			# hello world
	jal	read_string			# an empty line
	jal	read_string			# 1500 characters
	jal	read_length			# 1023 characters: one whole chunk
	jal	read_int			# 42
	jal	read_int			# -17
	jal	read_int			# " 5"
	jal	read_int			# 12abc
	jal	read_int			# abc
	jal	read_int			# -
	jal	read_int			# 7 and 1500 more characters
	jal	read_string			# next
	jal	read_int			# 2147483647, the largest Int
	jal	read_int			# -2147483648, the smallest
	jal	read_int			# +0
	jal	read_int			# a tab and a blank, then -12
	jal	read_int			# +-3: no digits after the sign
	jal	read_int			# "- 4": no digits right after the sign
	jal	read_int			# "  +8x"
	jal	read_int			# 9 and a carriage return
	jal	read_int			# -0007
	jal	read_string			# crlf, ended by "\r\n"
	jal	read_string			# an empty line ended by "\r\n"
	jal	read_string			# "mid\rdle\r" ended by "\r\n": one '\r' goes
	jal	read_string			# tail, without a newline
	jal	read_string			# end of input
	jal	read_int
	jal	read_string
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
