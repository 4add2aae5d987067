# Object.abort names the receiver's dynamic class, ends the unfinished output line first, and
# ends the program with status 1; nothing after it runs.
	.data
	.word	-1
s_before:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len6
	.ascii	"before"
	.byte	0
	.align	2
	.word	-1
s_after:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len5
	.ascii	"after"
	.byte	0
	.align	2
	.word	-1
c_len5:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	5
	.word	-1
c_len6:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	6
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	la	$a0 s_before
	jal	t_print
	la	$a0 Pair_protObj
	jal	Object.copy
	lw	$t1 8($a0)
	lw	$t1 0($t1)			# abort through the dispatch table
	jalr	$t1
	la	$a0 s_after
	jal	t_print
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
