# The collector keeps every reachable object with its contents, wherever the reference is: only
# in a register ($s3), only in a frame slot, only in a pushed argument, only in an attribute
# (a cycle, and an Int shared by two objects, which stays one object), and the object being
# copied. Between the steps, garbage is allocated: far more than the first semispace, or, with
# a collection at every allocation, a few objects.
	.data
	.word	-1
s_reg:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"reg"
	.byte	0
	.align	2
	.word	-1
s_ister:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len5
	.ascii	"ister"
	.byte	0
	.align	2
	.word	-1
s_fra:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"fra"
	.byte	0
	.align	2
	.word	-1
s_me:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len2
	.ascii	"me"
	.byte	0
	.align	2
	.word	-1
s_argu:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"argu"
	.byte	0
	.align	2
	.word	-1
s_ment:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"ment"
	.byte	0
	.align	2
	.word	-1
s_nest:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"nest"
	.byte	0
	.align	2
	.word	-1
s_ed:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len2
	.ascii	"ed"
	.byte	0
	.align	2
	.word	-1
c_len2:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	2
	.word	-1
c_len3:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	3
	.word	-1
c_len4:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	4
	.word	-1
c_len5:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	5
mp_value:
	.word	0
churn_left:
	.word	0
	.text
# make_pair: returns in $a0 a new Pair whose first is a new Int of the raw value $a1 and whose
# second is the new String $a2.concat($a3) ($a2 and $a3 are constants).
make_pair:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	sw	$a2 0($sp)
	addiu	$sp $sp -4
	sw	$a3 0($sp)
	addiu	$sp $sp -4
	sw	$a1 mp_value
	la	$a0 Pair_protObj
	jal	Object.copy
	sw	$a0 0($sp)			# the new Pair, kept on the stack
	addiu	$sp $sp -4
	lw	$a1 mp_value
	jal	t_new_int
	lw	$t0 4($sp)
	sw	$a0 12($t0)
	lw	$t0 8($sp)
	sw	$t0 0($sp)
	addiu	$sp $sp -4
	lw	$a0 16($sp)
	jal	String.concat
	lw	$t0 4($sp)
	sw	$a0 16($t0)
	move	$a0 $t0
	lw	$ra 16($sp)
	addiu	$sp $sp 16
	jr	$ra
# print_pair: prints the first's value and the second of the Pair in $a0, and a newline.
print_pair:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	lw	$a0 12($a0)
	lw	$a1 12($a0)
	jal	t_print_raw
	lw	$a0 4($sp)
	lw	$a0 16($a0)
	jal	t_print
	jal	t_newline
	lw	$ra 8($sp)
	addiu	$sp $sp 8
	jr	$ra
# churn: allocates garbage: 1200 Blocks (82 KB), or 20 when every allocation collects.
churn:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	li	$t0 1200
	lw	$t1 _MemMgr_TEST
	beqz	$t1 churn_set
	li	$t0 20
churn_set:
	sw	$t0 churn_left
churn_loop:
	la	$a0 Block_protObj
	jal	Object.copy
	lw	$t0 churn_left
	addiu	$t0 $t0 -1
	sw	$t0 churn_left
	bnez	$t0 churn_loop
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
# Main.check_arg(x): churns, then prints the Pair x from its argument slot.
Main.check_arg:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	jal	churn
	lw	$a0 12($fp)
	jal	print_pair
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 16
	jr	$ra
Main.main:
	addiu	$sp $sp -20
	sw	$fp 20($sp)
	sw	$s0 16($sp)
	sw	$ra 12($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	sw	$zero 8($sp)
	li	$a1 101				# in a register only
	la	$a2 s_reg
	la	$a3 s_ister
	jal	make_pair
	move	$s3 $a0
	li	$a1 202				# in a frame slot only
	la	$a2 s_fra
	la	$a3 s_me
	jal	make_pair
	sw	$a0 0($fp)
	li	$a1 505				# nested: keep = Pair(first: this, second: keep)
	la	$a2 s_nest
	la	$a3 s_ed
	jal	make_pair
	sw	$a0 4($fp)
	lw	$t0 12($s3)			# whose first is the Int of the register's Pair
	sw	$t0 12($a0)
	la	$a0 Pair_protObj
	jal	Object.copy
	lw	$t0 4($fp)
	sw	$t0 12($a0)
	sw	$a0 16($a0)
	sw	$a0 12($s0)
	addiu	$a1 $s0 12
	jal	_GenGC_Assign
	sw	$zero 4($fp)
	li	$a1 303				# in a pushed argument only
	la	$a2 s_argu
	la	$a3 s_ment
	jal	make_pair
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	move	$a0 $s0
	jal	Main.check_arg
	jal	churn
	move	$a0 $s3
	jal	print_pair
	lw	$a0 0($fp)
	jal	print_pair
	lw	$a0 12($s0)
	lw	$a0 12($a0)
	jal	print_pair
	lw	$t0 12($s0)			# the cycle and the shared Int
	lw	$t1 16($t0)
	seq	$a1 $t0 $t1
	jal	t_print_raw
	lw	$t0 12($s0)
	lw	$t0 12($t0)
	lw	$t0 12($t0)
	lw	$t1 12($s3)
	seq	$a1 $t0 $t1
	jal	t_print_raw
	jal	t_newline
	jal	churn				# a copy that collects: its source only in $a0
	lw	$a0 0($fp)
	jal	Object.copy
	jal	print_pair
	lw	$fp 20($sp)
	lw	$s0 16($sp)
	lw	$ra 12($sp)
	addiu	$sp $sp 20
	jr	$ra
