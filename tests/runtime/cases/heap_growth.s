# The heap grows past the simulator's default data segment (1 MB) while every object stays
# live: copies of a 4 KB string, each only on the stack. Without a collector 135 copies (540 KB)
# make the heap double to 1 MB; with the collector 70 copies (280 KB) make the semispaces grow
# to 1 MB each. Prints 1 when all copies still have the string's class, size and length.
#@ modes: nogc gc
	.data
	.word	-1
s_16:
	.word	5
	.word	9
	.word	String_dispTab
	.word	c_len16
	.ascii	"0123456789abcdef"
	.byte	0
	.align	2
	.word	-1
c_len16:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	16
copies:
	.word	0
copies_left:
	.word	0
	.text
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	la	$t0 s_16			# a string of 4096 characters: 8 doublings
	sw	$t0 0($fp)
	li	$s1 8
growth_double:
	lw	$a0 0($fp)
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	jal	String.concat
	sw	$a0 0($fp)
	addiu	$s1 $s1 -1
	bnez	$s1 growth_double
	li	$t0 135
	lw	$t1 _MemMgr_COLLECTOR
	la	$t2 _NoGC_Collect
	beq	$t1 $t2 growth_count
	li	$t0 70
growth_count:
	sw	$t0 copies
	sw	$t0 copies_left
growth_copy:					# push the copies
	lw	$a0 0($fp)
	jal	Object.copy
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	lw	$t0 copies_left
	addiu	$t0 $t0 -1
	sw	$t0 copies_left
	bnez	$t0 growth_copy
	li	$a1 0				# pop and check them
	lw	$s1 copies
growth_check:
	addiu	$sp $sp 4
	lw	$t0 0($sp)
	lw	$t1 0($t0)
	bne	$t1 5 growth_next
	lw	$t1 4($t0)
	bne	$t1 1029 growth_next
	lw	$t1 12($t0)
	lw	$t1 12($t1)
	bne	$t1 4096 growth_next
	addiu	$a1 $a1 1
growth_next:
	addiu	$s1 $s1 -1
	bnez	$s1 growth_check
	lw	$t0 copies
	seq	$a1 $a1 $t0
	jal	t_print_raw
	jal	t_newline
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra
