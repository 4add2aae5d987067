Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	move	$a0 $s0
	bne	$a0 $zero label1
	la	$a0 str_const0
	li	$t1 7
	jal	_case_abort2
label1:
	lw	$t2 0($a0)
	blt	$t2 2 label2
	bgt	$t2 2 label2
	move	$s1 $a0
	la	$a0 int_const1
	b	label0
label2:
	blt	$t2 1 label3
	bgt	$t2 2 label3
	move	$s1 $a0
	la	$a0 int_const2
	b	label0
label3:
	blt	$t2 0 label4
	bgt	$t2 5 label4
	move	$s1 $a0
	la	$a0 int_const0
	b	label0
label4:
	jal	_case_abort
label0:
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra	
