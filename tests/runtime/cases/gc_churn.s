# In a heap limited to 64 KB, the collector reclaims garbage again and again: 4000 Blocks
# (272 KB) are allocated and dropped while a list of 30 Pairs holding the Ints 1 to 30 stays
# live and is changed on the way (an old Pair gets a new Int). Prints the sum of the list.
#@ modes: gc
#@ heap_limit: 65536
	.data
churn_left:
	.word	4000
	.text
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	li	$s1 30				# list = Pair(Int(i), list) for i = 1..30
churn_build:
	la	$a0 Pair_protObj
	jal	Object.copy
	lw	$t0 0($fp)
	sw	$t0 16($a0)
	sw	$a0 0($fp)
	move	$a1 $s1
	jal	t_new_int
	lw	$t0 0($fp)
	sw	$a0 12($t0)
	addiu	$s1 $s1 -1
	bnez	$s1 churn_build
churn_loop:
	la	$a0 Block_protObj		# garbage
	jal	Object.copy
	lw	$t0 churn_left
	andi	$t0 $t0 255
	bnez	$t0 churn_next
	li	$a1 100				# every 256th: the list's third Pair gets Int(100)
	jal	t_new_int
	lw	$t0 0($fp)
	lw	$t0 16($t0)
	lw	$t0 16($t0)
	lw	$t1 12($t0)
	sw	$a0 12($t0)
	li	$a1 3				# and back to Int(3)
	jal	t_new_int
	lw	$t0 0($fp)
	lw	$t0 16($t0)
	lw	$t0 16($t0)
	sw	$a0 12($t0)
churn_next:
	lw	$t0 churn_left
	addiu	$t0 $t0 -1
	sw	$t0 churn_left
	bnez	$t0 churn_loop
	lw	$t0 0($fp)			# the sum: 465
	li	$a1 0
churn_sum:
	beqz	$t0 churn_done
	lw	$t1 12($t0)
	lw	$t1 12($t1)
	addu	$a1 $a1 $t1
	lw	$t0 16($t0)
	b	churn_sum
churn_done:
	jal	t_print_raw
	jal	t_newline
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra
