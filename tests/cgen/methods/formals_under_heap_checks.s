Main.f:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	move	$a1 $s0
	jal	_gc_check
	lw	$a1 20($fp)
	jal	_gc_check
	lw	$a1 16($fp)
	jal	_gc_check
	lw	$s1 20($fp)
	lw	$a0 16($fp)
	jal	Object.copy
	lw	$t2 12($a0)
	lw	$t1 12($s1)
	add	$t1 $t1 $t2
	sw	$t1 12($a0)
	move	$a1 $a0
	jal	_gc_check
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 24
	jr	$ra	
