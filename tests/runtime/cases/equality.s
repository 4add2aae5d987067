# equality_test: two Ints or two Bools are equal when their values are; two Strings when their
# lengths and bytes are; anything else, void included, is not equal. Each result is one of the
# two boolean constants. Prints 1 for bool_const1, 0 for bool_const0, ? for anything else.
	.data
	.word	-1
s_abc:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"abc"
	.byte	0
	.align	2
	.word	-1
s_abc2:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"abc"
	.byte	0
	.align	2
	.word	-1
s_abd:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len3
	.ascii	"abd"
	.byte	0
	.align	2
	.word	-1
s_abcd:
	.word	5
	.word	6
	.word	String_dispTab
	.word	c_len4
	.ascii	"abcd"
	.byte	0
	.align	2
	.word	-1
s_e:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len0
	.byte	0
	.align	2
	.word	-1
s_e2:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len0
	.byte	0
	.align	2
	.word	-1
s_1:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len1
	.ascii	"1"
	.byte	0
	.align	2
	.word	-1
s_ab:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len2
	.ascii	"ab"
	.byte	0
	.align	2
	.word	-1
s_c:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len1
	.ascii	"c"
	.byte	0
	.align	2
	.word	-1
s_q:
	.word	5
	.word	5
	.word	String_dispTab
	.word	c_len1
	.ascii	"?"
	.byte	0
	.align	2
	.word	-1
c_len0:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	0
	.word	-1
c_len1:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	1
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
i_7:
	.word	3
	.word	4
	.word	Int_dispTab
	.word	7
	.word	-1
b_true:
	.word	4
	.word	4
	.word	Bool_dispTab
	.word	1
	.word	-1
p_other:
	.word	6
	.word	5
	.word	Pair_dispTab
	.word	0
	.word	0
pairs:
	.word	int_const7, i_7			# 1
	.word	int_const7, int_const1		# 0
	.word	bool_const1, b_true		# 1
	.word	bool_const0, b_true		# 0
	.word	s_abc, s_abc2			# 1
	.word	s_abc, s_abd			# 0
	.word	s_abc, s_abcd			# 0
	.word	s_e, s_e2			# 1
	.word	int_const1, b_true		# 0: an Int and a Bool of the same value
	.word	int_const0, 0			# 0: void
	.word	0, s_e				# 0
	.word	Pair_protObj, p_other		# 0: equal contents, other classes
	.word	s_1, int_const1			# 0
	.word	int_const0, bool_const0		# 0
pairs_end:
	.text
# test: prints the answer of equality_test for $t1 and $t2.
test:
	sw	$ra 0($sp)
	addiu	$sp $sp -4
	la	$a0 bool_const1
	la	$a1 bool_const0
	jal	equality_test
	la	$t0 bool_const1
	li	$a1 1
	beq	$a0 $t0 test_print
	la	$t0 bool_const0
	li	$a1 0
	beq	$a0 $t0 test_print
	la	$a0 s_q
	jal	t_print
	b	test_done
test_print:
	jal	t_print_raw
test_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$zero 4($sp)
	la	$s1 pairs
equal_loop:
	la	$t0 pairs_end
	beq	$s1 $t0 equal_heap
	lw	$t1 0($s1)
	lw	$t2 4($s1)
	jal	test
	addiu	$s1 $s1 8
	b	equal_loop
equal_heap:
	jal	t_newline
	la	$a0 int_const7			# heap objects: a copy of 7 and 7
	jal	Object.copy
	move	$t1 $a0
	la	$t2 int_const7
	jal	test
	la	$a0 s_c				# "ab".concat("c") and "abc"
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 s_ab
	jal	String.concat
	move	$t1 $a0
	la	$t2 s_abc
	jal	test
	la	$a0 s_c				# and "abd"
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 s_ab
	jal	String.concat
	move	$t1 $a0
	la	$t2 s_abd
	jal	test
	jal	t_newline
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra
