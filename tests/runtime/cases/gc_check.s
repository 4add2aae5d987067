# _gc_check (the heap check of -T) passes void, constants, prototypes and heap objects, also
# after collections; the input picks a malformed reference, which stops the program with
# "heap check failed" and status 1: no -1 word before it, a tag past the last class, a size
# below 3, an unaligned address, an address outside the data segment.
#@ modes: nogc gc
	.data
	.word	0				# not -1
no_header:
	.word	6
	.word	5
	.word	Pair_dispTab
	.word	0
	.word	0
	.word	-1
bad_tag:
	.word	8				# there are 8 classes
	.word	3
	.word	Object_dispTab
	.word	-1
small_size:
	.word	6
	.word	2
	.word	Pair_dispTab
checks_left:
	.word	0
malformed:
	.word	0, no_header, bad_tag, small_size, 0, 0x7fff0000	# 4: unaligned
	.text
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	move	$a0 $s0				# the input picks a malformed reference, or 0
	jal	IO.in_int
	lw	$t0 12($a0)
	beqz	$t0 check_good
	sll	$t0 $t0 2
	lw	$a1 malformed($t0)
	bne	$t0 16 check_bad
	la	$a1 int_const7			# unaligned
	addiu	$a1 $a1 2
check_bad:
	jal	_gc_check
check_good:
	move	$a1 $zero			# well-formed ones
	jal	_gc_check
	la	$a1 int_const7
	jal	_gc_check
	la	$a1 Block_protObj
	jal	_gc_check
	la	$a1 str_const9
	jal	_gc_check
	move	$a1 $s0
	jal	_gc_check
	li	$t0 1200			# heap objects across collections
	sw	$t0 checks_left
check_loop:
	la	$a0 Block_protObj
	jal	Object.copy
	sw	$a0 0($fp)
	move	$a1 $a0
	jal	_gc_check
	move	$a1 $s0
	jal	_gc_check
	lw	$t0 checks_left
	addiu	$t0 $t0 -1
	sw	$t0 checks_left
	bnez	$t0 check_loop
	lw	$a1 0($fp)
	jal	_gc_check
	li	$a1 1
	jal	t_print_raw
	jal	t_newline
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra
