# Register contract: every runtime routine that returns leaves $s0-$s6 and $fp as they were
# (here they hold values that are not heap references, so a collection leaves them alone too);
# _gc_check and _GenGC_Assign also leave every other register but $a1 and $ra. The small heap
# limit makes the allocations below collect in both collector modes. Prints one 1 (kept) or 0
# (changed) per call.
#@ heap_limit: 16384
	.data
results:
	.space	64
results_next:
	.word	results
copies_left:
	.word	400
	.text
# set_saved: fills $s0-$s6 and $fp with values that are no heap references.
set_saved:
	li	$s0 0x5000
	li	$s1 1
	li	$s2 -2
	li	$s3 0x7fff0000
	li	$s4 0x00400000
	la	$s5 str_const0
	li	$s6 0x0abcdef0
	li	$fp 0x7ffe0000
	jr	$ra
# check_saved: records whether $s0-$s6 and $fp still hold those values, then makes $s0 self
# and $fp the frame of Main.main again (called from Main.main with nothing pushed).
check_saved:
	li	$v0 0
	bne	$s0 0x5000 check_saved_done
	bne	$s1 1 check_saved_done
	bne	$s2 -2 check_saved_done
	bne	$s3 0x7fff0000 check_saved_done
	bne	$s4 0x00400000 check_saved_done
	la	$t0 str_const0
	bne	$s5 $t0 check_saved_done
	bne	$s6 0x0abcdef0 check_saved_done
	bne	$fp 0x7ffe0000 check_saved_done
	li	$v0 1
check_saved_done:
	lw	$t0 results_next
	sw	$v0 0($t0)
	addiu	$t0 $t0 4
	sw	$t0 results_next
	lw	$s0 4($sp)
	addiu	$fp $sp 4
	jr	$ra
# set_scratch: fills $t0-$t9, $v0, $v1, $a0, $a2 and $a3 with known values.
set_scratch:
	li	$t0 100
	li	$t1 101
	li	$t2 102
	li	$t3 103
	li	$t4 104
	li	$t5 105
	li	$t6 106
	li	$t7 107
	li	$t8 108
	li	$t9 109
	li	$v0 110
	li	$v1 111
	li	$a0 112
	li	$a2 114
	li	$a3 115
	jr	$ra
# check_scratch: records whether those registers still hold their values ($v0 last).
check_scratch:
	bne	$t0 100 check_scratch_bad
	bne	$t1 101 check_scratch_bad
	bne	$t2 102 check_scratch_bad
	bne	$t3 103 check_scratch_bad
	bne	$t4 104 check_scratch_bad
	bne	$t5 105 check_scratch_bad
	bne	$t6 106 check_scratch_bad
	bne	$t7 107 check_scratch_bad
	bne	$t8 108 check_scratch_bad
	bne	$t9 109 check_scratch_bad
	bne	$v1 111 check_scratch_bad
	bne	$a0 112 check_scratch_bad
	bne	$a2 114 check_scratch_bad
	bne	$a3 115 check_scratch_bad
	li	$t0 1
	beq	$v0 110 check_scratch_record
check_scratch_bad:
	li	$t0 0
check_scratch_record:
	lw	$t1 results_next
	sw	$t0 0($t1)
	addiu	$t1 $t1 4
	sw	$t1 results_next
	jr	$ra
Main.main:
	addiu	$sp $sp -16
	sw	$fp 16($sp)
	sw	$s0 12($sp)
	sw	$ra 8($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	sw	$s0 0($fp)			# self, kept in the frame
	la	$a0 int_const7			# Object.copy
	jal	set_saved
	jal	Object.copy
	jal	check_saved
	jal	set_saved			# Object.type_name
	lw	$a0 4($sp)
	jal	Object.type_name
	jal	check_saved
	la	$a0 str_const0			# IO.out_string
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	lw	$a0 8($sp)
	jal	set_saved
	jal	IO.out_string
	jal	check_saved
	la	$a0 int_const0			# IO.out_int
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	lw	$a0 8($sp)
	jal	set_saved
	jal	IO.out_int
	jal	check_saved
	jal	set_saved			# IO.in_string
	lw	$a0 4($sp)
	jal	IO.in_string
	jal	check_saved
	jal	set_saved			# IO.in_int
	lw	$a0 4($sp)
	jal	IO.in_int
	jal	check_saved
	jal	set_saved			# String.length
	la	$a0 str_const3
	jal	String.length
	jal	check_saved
	la	$a0 str_const3			# String.concat
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	jal	set_saved
	jal	String.concat
	jal	check_saved
	la	$a0 int_const1			# String.substr
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 int_const2
	sw	$a0 0($sp)
	addiu	$sp $sp -4
	la	$a0 str_const3
	jal	set_saved
	jal	String.substr
	jal	check_saved
	jal	set_saved			# equality_test
	la	$t1 str_const3
	la	$t2 str_const5
	la	$a0 bool_const1
	la	$a1 bool_const0
	jal	equality_test
	jal	check_saved
contract_copies:					# many copies: collections with these values
	la	$a0 int_const7
	jal	set_saved
	jal	Object.copy
	jal	check_saved
	lw	$t0 results_next		# keep one result for all of them
	addiu	$t0 $t0 -4
	sw	$t0 results_next
	lw	$t1 0($t0)
	beqz	$t1 contract_copies_done
	lw	$t1 copies_left
	addiu	$t1 $t1 -1
	sw	$t1 copies_left
	bnez	$t1 contract_copies
contract_copies_done:
	addiu	$t0 $t0 4
	sw	$t0 results_next
	jal	set_saved			# _gc_check
	jal	set_scratch
	la	$a1 int_const7
	jal	_gc_check
	jal	check_scratch
	jal	check_saved
	jal	set_saved			# _GenGC_Assign
	jal	set_scratch
	addiu	$a1 $sp 4
	jal	_GenGC_Assign
	jal	check_scratch
	jal	check_saved
	jal	t_newline
	la	$s1 results			# the results
contract_print:
	lw	$t0 results_next
	beq	$s1 $t0 contract_done
	lw	$a1 0($s1)
	jal	t_print_raw
	addiu	$s1 $s1 4
	b	contract_print
contract_done:
	jal	t_newline
	lw	$fp 16($sp)
	lw	$s0 12($sp)
	lw	$ra 8($sp)
	addiu	$sp $sp 16
	jr	$ra
