# Allocation-heavy workload for the runtime benchmark (appended to tests/runtime/prelude.s):
# 20000 rounds of the generated code's arithmetic (each sum and counter is a new Int copied by
# Object.copy) and one new Pair per round hung into a ring of 64 Pairs, so that the live data
# stay small (about 3 KB) while 1.3 MB are allocated. Prints the final sum and the size the heap
# grew to, in bytes.
	.text
Main.main:
	addiu	$sp $sp -20
	sw	$fp 20($sp)
	sw	$s0 16($sp)
	sw	$ra 12($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	sw	$zero 8($sp)
	li	$s1 64				# the ring: 64 Pairs, the last linked to the first
bench_ring:
	la	$a0 Pair_protObj
	jal	Object.copy
	lw	$t0 4($fp)
	sw	$t0 16($a0)
	sw	$a0 4($fp)
	addiu	$s1 $s1 -1
	bnez	$s1 bench_ring
	lw	$t0 4($fp)
bench_last:
	lw	$t1 16($t0)
	beqz	$t1 bench_close
	move	$t0 $t1
	b	bench_last
bench_close:
	lw	$t1 4($fp)
	sw	$t1 16($t0)
	la	$s1 int_const0			# counter in $s1, sum in 0($fp)
	la	$t0 int_const0
	sw	$t0 0($fp)
bench_round:
	lw	$a0 0($fp)			# sum <- sum + counter
	jal	Object.copy
	lw	$t1 12($a0)
	lw	$t2 12($s1)
	addu	$t1 $t1 $t2
	sw	$t1 12($a0)
	sw	$a0 0($fp)
	la	$a0 Pair_protObj		# ring.first <- new Pair(sum), ring <- ring.second
	jal	Object.copy
	lw	$t0 0($fp)
	sw	$t0 12($a0)
	lw	$t0 4($fp)
	sw	$a0 12($t0)
	lw	$t0 16($t0)
	sw	$t0 4($fp)
	move	$a0 $s1				# counter <- counter + 1
	jal	Object.copy
	lw	$t1 12($a0)
	addiu	$t1 $t1 1
	sw	$t1 12($a0)
	move	$s1 $a0
	blt	$t1 20000 bench_round
	lw	$a0 0($fp)
	jal	t_print_int
	la	$a0 t_blank
	jal	t_print
	lw	$a1 _heap_top			# the heap's size
	lw	$t0 _heap_lo
	subu	$a1 $a1 $t0
	jal	t_print_raw
	jal	t_newline
	lw	$fp 20($sp)
	lw	$s0 16($sp)
	lw	$ra 12($sp)
	addiu	$sp $sp 20
	jr	$ra
