# With the heap limited to 8 KB, the program stops with "out of memory" and status 1 when the
# live data outgrow the limit: a list of Blocks that only grows (input "list"), or a line of
# 20000 characters read by in_string.
#@ heap_limit: 8192
	.text
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	move	$a0 $s0
	jal	IO.in_string
	lw	$t0 12($a0)
	lw	$t0 12($t0)
	bgt	$t0 4 oom_print			# a long line that fit: print it
oom_grow:
	la	$a0 Block_protObj
	jal	Object.copy
	lw	$t0 0($fp)
	sw	$t0 12($a0)
	sw	$a0 0($fp)
	b	oom_grow
oom_print:
	jal	t_print
