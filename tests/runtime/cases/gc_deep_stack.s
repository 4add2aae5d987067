# Collections under 50 nested frames: each level keeps a new Pair in its frame slot whose first
# is the level's argument, a new Int; the innermost level allocates garbage far past the first
# semispace. On the way back every level checks that the Pair is still a Pair and its first
# still the very object of its argument slot, an Int of the level's number. Prints the count
# of levels that failed.
#@ modes: nogc gc
	.data
levels_bad:
	.word	0
churn_left:
	.word	0
	.text
# Main.deep(n): the level n; calls deep(n - 1) down to 0, which churns.
Main.deep:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	la	$a0 Pair_protObj
	jal	Object.copy
	sw	$a0 0($fp)
	lw	$t0 16($fp)			# pair.first = n
	sw	$t0 12($a0)
	lw	$t0 12($t0)
	beqz	$t0 deep_bottom
	addiu	$a1 $t0 -1
	jal	t_new_int
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	Main.deep
	b	deep_check
deep_bottom:
	li	$t0 1200
	sw	$t0 churn_left
deep_churn:
	la	$a0 Block_protObj
	jal	Object.copy
	lw	$t0 churn_left
	addiu	$t0 $t0 -1
	sw	$t0 churn_left
	bnez	$t0 deep_churn
deep_check:
	lw	$t0 0($fp)
	lw	$t1 0($t0)
	bne	$t1 6 deep_bad
	lw	$t1 12($t0)
	lw	$t2 16($fp)
	bne	$t1 $t2 deep_bad
	lw	$t1 0($t1)
	beq	$t1 3 deep_done
deep_bad:
	lw	$t0 levels_bad
	addiu	$t0 $t0 1
	sw	$t0 levels_bad
deep_done:
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 20
	jr	$ra
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	li	$a1 50
	jal	t_new_int
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	Main.deep
	lw	$a1 levels_bad
	jal	t_print_raw
	jal	t_newline
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
