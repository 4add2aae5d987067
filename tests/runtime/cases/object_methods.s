# Object's methods: type_name gives the dynamic class's name constant; copy makes a new object
# of the same class, size and contents, independent of the original.
	.data
	.word	-1
s_copy:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"copy"
	.byte	0
	.align	2
	.word	-1
c_len4:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	4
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
	move	$a0 $s0				# type names: Main Int String Bool Pair
	jal	Object.type_name
	jal	t_print
	la	$a0 t_blank
	jal	t_print
	la	$a0 int_const7
	jal	Object.type_name
	jal	t_print
	la	$a0 t_blank
	jal	t_print
	la	$a0 s_copy
	jal	Object.type_name
	jal	t_print
	la	$a0 t_blank
	jal	t_print
	la	$a0 bool_const1
	jal	Object.type_name
	jal	t_print
	la	$a0 t_blank
	jal	t_print
	la	$a0 Pair_protObj
	jal	Object.copy
	sw	$a0 0($fp)			# P = new Pair, first 7, second "copy"
	jal	Object.type_name
	jal	t_print
	jal	t_newline
	lw	$a0 0($fp)
	la	$t0 int_const7
	sw	$t0 12($a0)
	la	$t0 s_copy
	sw	$t0 16($a0)
	jal	Object.copy
	sw	$a0 4($fp)			# C = P.copy()
	lw	$t0 0($fp)
	sne	$a1 $a0 $t0
	jal	t_print_raw			# 1: a different object
	lw	$a0 4($fp)
	lw	$a1 0($a0)
	jal	t_print_raw			# its tag, 6
	lw	$a0 4($fp)
	lw	$a1 4($a0)
	jal	t_print_raw			# its size, 5
	lw	$a0 4($fp)
	lw	$a0 12($a0)
	lw	$a1 12($a0)
	jal	t_print_raw			# first's value, 7
	lw	$a0 4($fp)
	lw	$a0 16($a0)
	jal	t_print				# second, "copy"
	jal	t_newline
	lw	$a0 4($fp)			# C.first <- 1 leaves P.first at 7
	la	$t0 int_const1
	sw	$t0 12($a0)
	lw	$a0 0($fp)
	lw	$a0 12($a0)
	lw	$a1 12($a0)
	jal	t_print_raw
	lw	$a0 4($fp)
	lw	$a0 12($a0)
	lw	$a1 12($a0)
	jal	t_print_raw
	jal	t_newline
	la	$a0 int_const7			# copies of constants
	jal	Object.copy
	lw	$a1 12($a0)
	jal	t_print_raw
	la	$a0 s_copy
	jal	Object.copy
	sw	$a0 0($fp)
	jal	t_print
	la	$a0 t_blank
	jal	t_print
	lw	$a0 0($fp)
	jal	Object.type_name
	jal	t_print
	jal	t_newline
	lw	$fp 20($sp)
	lw	$s0 16($sp)
	lw	$ra 12($sp)
	addiu	$sp $sp 20
	jr	$ra
