#
# The Vorn runtime system, in MIPS assembly for the SPIM simulator.
#
# This file takes the place of SPIM's own exception handler and start-up code; the compiled
# program follows it. The runtime provides the start-up sequence, the heap and its collectors,
# the methods of Object, IO and String, equality of basic values, the abort routines, the heap
# check, and the exception handler that turns machine exceptions into runtime errors.
#
# How to run a compiled program (SPIM 8.0, Debian package `spim`): put this file and the
# program into one file, this file first, and run that file on a bare simulator:
#
#   cat runtime/runtime.s PROGRAM.s > RUN.s
#   spim -quiet -noexception -stext 16777216 -ldata 536870912 -lstack 16777216 \
#     -file RUN.s [HEAP_LIMIT] [stats] | sed -u 1,4d
#
#   - `-noexception` keeps SPIM's own exception handler and start-up code out: this file has the
#     handler (at 0x80000180) and the entry point __start. (Given with -exception_file instead,
#     the file works too, but SPIM then either reports the label `main` as undefined on standard
#     output or, when the file defines it, as defined twice on the error stream.)
#   - `-quiet` keeps SPIM's own exception reports off the error stream.
#   - `-stext` makes room for more than 16K instructions (SPIM's default text segment holds
#     about that many, and a longer program fails to load).
#   - `-ldata` lets the data segment (static data plus heap) grow to 512 MiB. The runtime itself
#     stops at HEAP_LIMIT bytes of heap (a decimal number, optional, default 256 MiB) with
#     "out of memory", because SPIM halts with status 0 when an sbrk goes past -ldata.
#   - `-lstack` lets the stack grow to 16 MiB (SPIM's default is 512 KiB).
#   - The argument `stats` makes the runtime write its heap figures to file descriptor 3 at the
#     end of the run (see _report_heap); the caller opens that descriptor.
#   - SPIM prints a banner of four lines on standard output before the program runs: drop
#     exactly those, and pass the rest on unbuffered (SPIM flushes the program's output before
#     it reads input, so prompts show before the program waits). The exit status of `spim` is
#     the program's, because the runtime ends with syscall 17 (exit2): 0 after Main.main
#     returns, 1 after a runtime error.
#   - SPIM ends with status 0 and a message on its error stream, without running our handler, in
#     three cases: assembler errors, a stack past -lstack, and a jump to a word that is not an
#     instruction. A caller that sees status 0 with a non-empty error stream must treat the run
#     as failed. `vornc --run` does all of the above for Vorn programs (compiler/spim.cc), and
#     runtime/run.sh for assembly files.
#
# Object layout: word 0 class tag, word 1 size in words, word 2 dispatch table, then attributes;
# every object, static or on the heap, is preceded by a word holding -1.
#
# Calling convention of the methods: the caller pushes the arguments (first to last), puts the
# receiver in $a0 and calls; the method pops its arguments before it returns its result in $a0.
# Every routine that returns leaves $s0-$s6, $fp and $sp as they were; where a collection moved an
# object, the registers refer to the object at its new address. Registers not named in a
# routine's contract ($t0-$t9, $v0, $v1, $a0-$a3) may change. $at belongs to the assembler.
#
# Memory management. The heap lives above the program's static data and grows with sbrk; nothing
# on it is ever returned to the simulator, and it never takes more than the heap limit. Without
# a collector (_NoGC_*) the heap is one region that only grows, doubling each time it is full.
# With the collector (_GenGC_*, and _ScnGC_*, which are the same collector) the heap is two
# semispaces, and a Cheney copying collection moves the objects still reachable from the current
# space into the other one when the current space is full (with _MemMgr_TEST set, before every
# allocation). A copying collector was chosen because the simulator is slow and every
# instruction counts: a collection costs in proportion to the live data only, needs neither mark
# bits nor free lists, compacts, and leaves allocation a pointer bump; the price is half the heap
# held in reserve. A generational scheme would need the remembered set of _GenGC_Assign and a
# second collector; with the live data of programs run in a simulator, a single copying space
# already keeps collections short. The roots are $s0-$s6, the object being copied ($a0 at an
# allocation) and every stack word between $sp and the top of the stack; a word is taken as a
# reference only when it points, word-aligned, into the allocated part of the current space at a
# word preceded by -1, so code addresses, stack addresses, void and static objects (which are
# never moved) are left alone. After a collection the semispaces grow when the live data, the
# request and the stack take more than half of one: they at least double, in place (counting the
# stack keeps root scanning in proportion to the allocation between collections). When the limit
# does not let the live data and the request fit, the program stops with "out of memory".
# _GenGC_Assign is not needed by a copying collector and returns at once.
#

	.data
	.align	2
_data_lo:					# lowest static address: this file's data load first
_stack_top:	.word	0			# highest stack word that may hold a reference
_data_end:	.word	0			# end of the data segment (the simulator's break)
_heap_limit:	.word	268435456		# most bytes the heap may take
_heap_lo:	.word	0			# start of the heap region
_heap_alloc:	.word	0			# next free byte of the current space
_heap_end:	.word	0			# end of the current space
_gc_semi:	.word	0			# size of one semispace
_gc_cur:	.word	0			# start of the current space
_gc_other:	.word	0			# start of the other (free) space
_gc_need:	.word	0			# bytes the pending allocation needs
_alloc_request:	.word	0			# bytes of the allocation in progress
_num_classes:	.word	0			# number of classes in class_nameTab
_out_midline:	.word	0			# 1 when the last byte printed was not a newline
_ni_value:	.word	0			# raw values that routines keep across an
_ns_size:	.word	0			# allocation, one word per routine (none of
_in_pieces:	.word	0			# them runs inside another's allocation)
_in_length:	.word	0
_ii_value:	.word	0
_in_done:	.word	0			# 1 when the line being read has ended
_chk_t0:	.word	0			# _gc_check's saved registers
_chk_t1:	.word	0
_stats_wanted:	.word	0			# 1 when the run reports its heap figures
_stat_collections: .word	0			# collections so far
_stat_allocated: .word	0			# bytes allocated before _stat_mark
_stat_mark:	.word	0			# _heap_alloc after the last collection
_stats_digits:	.space	12			# an unsigned number in decimal
_in_buf:	.space	1024			# one chunk of an input line
_IN_CHUNK = 1024				# bytes of _in_buf
_IN_CHUNK_CHARS = 1023				# most characters one read returns

_msg_prefix:	.asciiz	"runtime error: "
_msg_overflow:	.asciiz	"arithmetic overflow"
_msg_divzero:	.asciiz	"division by zero"
_msg_exception:	.asciiz	"machine exception "
_msg_oom:	.asciiz	"out of memory"
_msg_heapchk:	.asciiz	"heap check failed"
_msg_substr:	.asciiz	"substr index out of range"
_msg_dispatch:	.asciiz	"dispatch on void"
_msg_casevoid:	.asciiz	"case on void"
_msg_nocase:	.asciiz	"no case branch matches class "
_msg_abort:	.asciiz	"abort() called from class "
_msg_colon:	.asciiz	":"
_msg_sep:	.asciiz	": "
_msg_newline:	.asciiz	"\n"
_arg_stats:	.asciiz	"stats"
_msg_stats_heap: .asciiz "heap: "
_msg_stats_alloc: .asciiz " bytes, allocated "
_msg_stats_coll: .asciiz " bytes, collections "
_STATS_FD = 3					# where _report_heap writes

	.align	2
_GC_FORWARDED = -2				# tag word of an object that has been moved
_GC_FIRST_SEMI = 65536				# first semispace size, in bytes
_NOGC_FIRST = 65536				# first heap size without a collector

	.globl	Object.copy
	.globl	Object.abort
	.globl	Object.type_name
	.globl	IO.out_string
	.globl	IO.out_int
	.globl	IO.in_string
	.globl	IO.in_int
	.globl	String.length
	.globl	String.concat
	.globl	String.substr
	.globl	equality_test
	.globl	_dispatch_abort
	.globl	_case_abort
	.globl	_case_abort2
	.globl	_gc_check
	.globl	_GenGC_Assign
	.globl	_NoGC_Init
	.globl	_NoGC_Collect
	.globl	_GenGC_Init
	.globl	_GenGC_Collect
	.globl	_ScnGC_Init
	.globl	_ScnGC_Collect

#
# Exception handler. Every exception but an interrupt ends the program: arithmetic overflow
# (add, sub, neg), division by zero (the assembler's div checks the divisor and executes a break,
# code 9), and anything else as "machine exception {code}".
#
	.ktext	0x80000180
	mfc0	$k0 $13				# Cause
	srl	$k0 $k0 2
	andi	$k0 $k0 31			# exception code
	bnez	$k0 _exc_fatal
	eret					# an interrupt: resume
_exc_fatal:
	la	$k1 _machine_fault
	jr	$k1				# user text is out of reach of a j

	.text
#
# _machine_fault: reports the exception whose code is in $k0 and ends the program with status 1.
#
_machine_fault:
	li	$k1 12
	beq	$k0 $k1 _fault_overflow
	li	$k1 9
	beq	$k0 $k1 _fault_divzero
	jal	_error_begin
	la	$a0 _msg_prefix
	jal	_print_cstr
	la	$a0 _msg_exception
	jal	_print_cstr
	move	$a0 $k0
	li	$v0 1				# print_int
	syscall
	j	_error_end
_fault_overflow:
	la	$a0 _msg_overflow
	j	_runtime_error
_fault_divzero:
	la	$a0 _msg_divzero
	j	_runtime_error

#
# Start-up. Records the top of the stack, reads the optional heap limit (argv[1]), counts the
# classes, sets up the heap with the program's initializer routine, makes Main from its
# prototype, runs Main_init and Main.main on it, and exits with status 0. SPIM enters at __start.
#
	.globl	__start
__start:
	addiu	$sp $sp -4			# 0($sp) is the next free word
	sw	$sp _stack_top
	move	$s0 $a0				# argc
	move	$s1 $a1				# argv
	li	$v0 9				# sbrk(0): the current break
	li	$a0 0
	syscall
	sw	$v0 _data_end
_start_args:
	addiu	$s0 $s0 -1			# the arguments after argv[0]
	blez	$s0 _start_args_done
	addiu	$s1 $s1 4
	lw	$a0 0($s1)
	jal	_take_argument
	b	_start_args
_start_args_done:
	jal	_count_classes
	move	$s0 $zero
	move	$s1 $zero
	move	$s2 $zero
	move	$s3 $zero
	move	$s4 $zero
	move	$s5 $zero
	move	$s6 $zero
	move	$fp $zero
	lw	$t0 _MemMgr_INITIALIZER
	jalr	$t0
	la	$a0 Main_protObj
	jal	Object.copy
	jal	Main_init
	jal	Main.main
	jal	_report_heap
	li	$a0 0
	li	$v0 17				# exit2
	syscall

#
# _take_argument: $a0 = a program argument. "stats" asks for the heap figures at the end of the
# run (see _report_heap); a decimal number sets the heap limit in bytes; anything else is
# ignored. Changes $a0, $t0-$t2, $v0.
#
_take_argument:
	la	$t0 _arg_stats
	move	$t1 $a0
_take_argument_cmp:
	lbu	$t2 0($t0)
	lbu	$v0 0($t1)
	bne	$t2 $v0 _take_argument_size
	addiu	$t0 $t0 1
	addiu	$t1 $t1 1
	bnez	$t2 _take_argument_cmp
	li	$t0 1
	sw	$t0 _stats_wanted
	jr	$ra
_take_argument_size:
	move	$t2 $ra
	jal	_parse_size
	move	$ra $t2
	beqz	$v0 _take_argument_done
	sw	$v0 _heap_limit
_take_argument_done:
	jr	$ra

#
# _parse_size: $a0 = address of a NUL-terminated decimal number.
# Returns $v0 = its value, or 0 when the text is empty or holds anything but digits.
# Changes $t0, $t1, $v0.
#
_parse_size:
	move	$v0 $zero
	lbu	$t0 0($a0)
	beqz	$t0 _parse_size_bad
_parse_size_loop:
	lbu	$t0 0($a0)
	beqz	$t0 _parse_size_done
	addiu	$t0 $t0 -48
	bltz	$t0 _parse_size_bad
	bgt	$t0 9 _parse_size_bad
	mul	$t1 $v0 10
	addu	$v0 $t1 $t0
	addiu	$a0 $a0 1
	b	_parse_size_loop
_parse_size_bad:
	move	$v0 $zero
_parse_size_done:
	jr	$ra

#
# _count_classes: stores in _num_classes the number of entries of class_nameTab. The table holds
# one string constant per class and is followed by class_objTab, whose first word is
# Object_protObj, an object whose tag (0) is not the string tag.
# Changes $t0-$t3, $v0.
#
_count_classes:
	la	$t0 class_nameTab
	lw	$t3 _string_tag
	move	$v0 $zero
_count_classes_loop:
	lw	$t1 0($t0)
	lw	$t2 0($t1)
	bne	$t2 $t3 _count_classes_done
	addiu	$v0 $v0 1
	addiu	$t0 $t0 4
	b	_count_classes_loop
_count_classes_done:
	sw	$v0 _num_classes
	jr	$ra

#
# Output helpers. The runtime remembers whether the program's output stands in the middle of a
# line, so that a runtime error always prints a line of its own.
#

#
# _print_cstr: prints the NUL-terminated text at $a0, which does not end with a newline.
# Changes $v0.
#
_print_cstr:
	li	$v0 4				# print_string
	syscall
	jr	$ra

#
# _print_string_obj: prints the characters of the String object in $a0 and records whether
# they end the line. Changes $a0, $t0, $t1, $v0.
#
_print_string_obj:
	lw	$t0 12($a0)			# length (an Int)
	lw	$t0 12($t0)
	addiu	$a0 $a0 16
	li	$v0 4
	syscall
	beqz	$t0 _print_string_obj_done
	addu	$t0 $a0 $t0
	lbu	$t0 -1($t0)			# last byte
	li	$t1 1
	bne	$t0 10 _print_string_obj_mid
	move	$t1 $zero
_print_string_obj_mid:
	sw	$t1 _out_midline
_print_string_obj_done:
	jr	$ra

#
# _error_begin: starts the line of a runtime error: ends the program's current line if it is
# unfinished. Changes $a0, $v0.
#
_error_begin:
	lw	$v0 _out_midline
	beqz	$v0 _error_begin_done
	la	$a0 _msg_newline
	li	$v0 4
	syscall
	sw	$zero _out_midline
_error_begin_done:
	jr	$ra

#
# _runtime_error: prints "runtime error: {text at $a0}" on a line of its own and ends the
# program with status 1. Does not return.
#
_runtime_error:
	move	$t9 $a0
	jal	_error_begin
	la	$a0 _msg_prefix
	jal	_print_cstr
	move	$a0 $t9
	jal	_print_cstr
#
# _error_end: ends the error line and the program, with status 1.
#
_error_end:
	la	$a0 _msg_newline
	jal	_print_cstr
	jal	_report_heap
	li	$a0 1
	li	$v0 17				# exit2
	syscall

#
# _report_heap: when the run was given the argument "stats", writes one line to file descriptor
# _STATS_FD, which the caller of the simulator opens apart from the program's output:
# "heap: {H} bytes, allocated {A} bytes, collections {C}", H being the size the heap grew to
# (both semispaces with the collector), A the bytes of all allocations, C the collections.
# Changes $a0-$a2, $t0-$t3, $v0.
#
_report_heap:
	lw	$t0 _stats_wanted
	beqz	$t0 _report_heap_done
	move	$t3 $ra
	la	$a0 _msg_stats_heap
	jal	_stats_cstr
	lw	$a0 _data_end
	lw	$t0 _heap_lo
	subu	$a0 $a0 $t0
	jal	_stats_uint
	la	$a0 _msg_stats_alloc
	jal	_stats_cstr
	lw	$a0 _heap_alloc
	lw	$t0 _stat_mark
	subu	$a0 $a0 $t0
	lw	$t0 _stat_allocated
	addu	$a0 $a0 $t0
	jal	_stats_uint
	la	$a0 _msg_stats_coll
	jal	_stats_cstr
	lw	$a0 _stat_collections
	jal	_stats_uint
	la	$a0 _msg_newline
	jal	_stats_cstr
	move	$ra $t3
_report_heap_done:
	jr	$ra

#
# _stats_cstr: writes the NUL-terminated text at $a0 to _STATS_FD. Changes $a0-$a2, $t0, $v0.
#
_stats_cstr:
	move	$a1 $a0
	move	$t0 $a0
_stats_cstr_len:
	lbu	$v0 0($t0)
	beqz	$v0 _stats_cstr_write
	addiu	$t0 $t0 1
	b	_stats_cstr_len
_stats_cstr_write:
	subu	$a2 $t0 $a1
	li	$a0 _STATS_FD
	li	$v0 15				# write
	syscall
	jr	$ra

#
# _stats_uint: writes $a0, unsigned, in decimal to _STATS_FD. Changes $a0-$a2, $t0-$t2, $v0.
#
_stats_uint:
	la	$a1 _stats_digits
	addiu	$a1 $a1 12			# digits are put in from the end
	li	$t1 10
_stats_uint_digit:
	divu	$a0 $t1
	mfhi	$t2
	mflo	$a0
	addiu	$t2 $t2 48
	addiu	$a1 $a1 -1
	sb	$t2 0($a1)
	bnez	$a0 _stats_uint_digit
	la	$a2 _stats_digits
	addiu	$a2 $a2 12
	subu	$a2 $a2 $a1
	li	$a0 _STATS_FD
	li	$v0 15				# write
	syscall
	jr	$ra

#
# _out_of_memory: the heap cannot hold the live data and the request. Does not return.
#
_out_of_memory:
	la	$a0 _msg_oom
	j	_runtime_error

#
# Heap allocation.
#

#
# _sbrk: extends the data segment by $a0 bytes (a multiple of 8). Returns $v0 = the old break.
# Changes $v0, $t0.
#
_sbrk:
	li	$v0 9
	syscall
	addu	$t0 $v0 $a0
	sw	$t0 _data_end
	jr	$ra

#
# _heap_region: starts the heap at the current break, aligned to 8 bytes, and extends the data
# segment by $a1 bytes (a multiple of 8) for it. Returns $v0 = the heap's first byte.
# Changes $a0, $t0, $v0.
#
_heap_region:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$t0 _data_end
	andi	$t0 $t0 7
	beqz	$t0 _heap_region_aligned
	li	$a0 8
	subu	$a0 $a0 $t0
	jal	_sbrk
_heap_region_aligned:
	move	$a0 $a1
	jal	_sbrk
	sw	$v0 _heap_lo
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _alloc: allocates $t0 bytes (a multiple of 4, the -1 word included) and writes the -1 word.
# Returns $v0 = the address after the -1 word, where the object goes. $a0 is kept as a root:
# when a collection moves it, $a0 refers to the new place. Changes $t0-$t9, $v0, $v1, $a1-$a3.
# When _MemMgr_TEST is set, the collector runs before every allocation.
#
_alloc:
	lw	$t1 _MemMgr_TEST
	bnez	$t1 _alloc_collect
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t0
	lw	$t2 _heap_end
	bgtu	$t1 $t2 _alloc_collect
_alloc_take:
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	addiu	$v0 $v0 4
	jr	$ra
_alloc_collect:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$t0 _alloc_request
	move	$a1 $t0
	lw	$t1 _MemMgr_COLLECTOR
	jalr	$t1
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	lw	$t0 _alloc_request
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t0
	lw	$t2 _heap_end
	bleu	$t1 $t2 _alloc_take
	j	_out_of_memory

#
# _new_int: a new Int object holding the value $a2. Returns it in $v0; $a0 is kept as a root
# (see _alloc). Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
_new_int:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$a2 _ni_value
	li	$t0 20				# -1 word, three header words, the value
	jal	_alloc
	la	$t0 Int_protObj
	lw	$t1 0($t0)
	sw	$t1 0($v0)
	li	$t1 4
	sw	$t1 4($v0)
	lw	$t1 8($t0)
	sw	$t1 8($v0)
	lw	$t1 _ni_value
	sw	$t1 12($v0)
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _new_string: a new String object of length $a2 whose characters are all NUL, with a new Int
# for its length. Returns it in $v0; $a0 is kept as a root (see _alloc).
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
_new_string:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$zero 8($sp)
	sw	$a2 _ns_size
	jal	_new_int
	sw	$v0 8($sp)			# the length, kept as a root
	lw	$t0 _ns_size
	addiu	$t0 $t0 4
	srl	$t0 $t0 2
	addiu	$t0 $t0 4			# size in words: 4 + (length + 4) / 4
	sw	$t0 _ns_size
	addiu	$t0 $t0 1
	sll	$t0 $t0 2			# bytes, the -1 word included
	jal	_alloc
	la	$t0 String_protObj
	lw	$t1 0($t0)
	sw	$t1 0($v0)
	lw	$t1 _ns_size
	sw	$t1 4($v0)
	lw	$t2 8($t0)
	sw	$t2 8($v0)
	lw	$t2 8($sp)
	sw	$t2 12($v0)
	sll	$t1 $t1 2			# clear the characters
	addu	$t1 $v0 $t1
	addiu	$t2 $v0 16
_new_string_clear:
	beq	$t2 $t1 _new_string_done
	sw	$zero 0($t2)
	addiu	$t2 $t2 4
	b	_new_string_clear
_new_string_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	jr	$ra

#
# _copy_bytes: copies $a2 bytes from $a1 to $a3; word by word while both are word-aligned.
# Changes $a1-$a3, $t0.
#
_copy_bytes:
	or	$t0 $a1 $a3
	andi	$t0 $t0 3
	bnez	$t0 _copy_bytes_tail
_copy_bytes_words:
	blt	$a2 4 _copy_bytes_tail
	lw	$t0 0($a1)
	sw	$t0 0($a3)
	addiu	$a1 $a1 4
	addiu	$a3 $a3 4
	addiu	$a2 $a2 -4
	b	_copy_bytes_words
_copy_bytes_tail:
	blez	$a2 _copy_bytes_done
	lbu	$t0 0($a1)
	sb	$t0 0($a3)
	addiu	$a1 $a1 1
	addiu	$a3 $a3 1
	addiu	$a2 $a2 -1
	b	_copy_bytes_tail
_copy_bytes_done:
	jr	$ra

#
# _copy_words: copies $a2 words from $a1 to $a3, four at a time after the odd ones; leaves $a1
# and $a3 after the words copied. Changes $a1-$a3, $t0-$t2, $v1.
#
_copy_words:
	andi	$t0 $a2 3
	srl	$a2 $a2 2
	beqz	$t0 _copy_words_fours
_copy_words_one:
	lw	$t1 0($a1)
	sw	$t1 0($a3)
	addiu	$a1 $a1 4
	addiu	$a3 $a3 4
	addiu	$t0 $t0 -1
	bnez	$t0 _copy_words_one
_copy_words_fours:
	beqz	$a2 _copy_words_done
	lw	$t0 0($a1)
	lw	$t1 4($a1)
	lw	$t2 8($a1)
	lw	$v1 12($a1)
	sw	$t0 0($a3)
	sw	$t1 4($a3)
	sw	$t2 8($a3)
	sw	$v1 12($a3)
	addiu	$a1 $a1 16
	addiu	$a3 $a3 16
	addiu	$a2 $a2 -1
	b	_copy_words_fours
_copy_words_done:
	jr	$ra

#
# Collector without collection: the heap only grows.
#

#
# _NoGC_Init: sets up a heap of _NOGC_FIRST bytes (less when the limit is lower).
# Changes $t0, $a0, $a1, $v0.
#
_NoGC_Init:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	li	$a1 _NOGC_FIRST
	lw	$t0 _heap_limit
	bleu	$a1 $t0 _NoGC_Init_size
	li	$a1 -8
	and	$a1 $t0 $a1
_NoGC_Init_size:
	jal	_heap_region
	sw	$v0 _heap_alloc
	sw	$v0 _stat_mark
	addu	$v0 $v0 $a1
	sw	$v0 _heap_end
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _NoGC_Collect: $a1 = bytes needed, $a0 = the object being copied (left as it is). Makes room
# for the request by doubling the heap (or growing it by the request when that is larger),
# within the heap limit; stops with "out of memory" when the limit does not allow it. Moves
# nothing. Changes $t0-$t3, $a2, $v0.
#
_NoGC_Collect:
	lw	$t0 _heap_alloc
	addu	$t0 $t0 $a1			# end of the request
	lw	$t1 _heap_end
	bleu	$t0 $t1 _NoGC_Collect_done
	lw	$t2 _heap_lo
	subu	$t2 $t1 $t2			# current size
	subu	$a2 $t0 $t1			# shortfall
	bgeu	$a2 $t2 _NoGC_Collect_fit
	move	$a2 $t2				# double
_NoGC_Collect_fit:
	addiu	$a2 $a2 7
	li	$t3 -8
	and	$a2 $a2 $t3
	lw	$t3 _heap_limit
	subu	$t3 $t3 $t2			# room left under the limit
	bleu	$a2 $t3 _NoGC_Collect_grow
	li	$a2 -8
	and	$a2 $t3 $a2
	addu	$t3 $t1 $a2
	bgtu	$t0 $t3 _out_of_memory
_NoGC_Collect_grow:
	addu	$t1 $t1 $a2
	sw	$t1 _heap_end
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$a0 8($sp)
	move	$a0 $a2
	jal	_sbrk
	lw	$a0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 8
_NoGC_Collect_done:
	jr	$ra

#
# The copying collector.
#

#
# _GenGC_Init: sets up two semispaces of _GC_FIRST_SEMI bytes each (less when the limit is
# lower). Changes $t0, $a0, $a1, $v0.
#
_GenGC_Init:
_ScnGC_Init:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	li	$a1 _GC_FIRST_SEMI
	lw	$t0 _heap_limit
	srl	$t0 $t0 1
	bleu	$a1 $t0 _GenGC_Init_size
	li	$a1 -8
	and	$a1 $t0 $a1
_GenGC_Init_size:
	sw	$a1 _gc_semi
	sll	$a1 $a1 1
	jal	_heap_region
	sw	$v0 _gc_cur
	sw	$v0 _heap_alloc
	sw	$v0 _stat_mark
	lw	$t0 _gc_semi
	addu	$t0 $v0 $t0
	sw	$t0 _heap_end
	sw	$t0 _gc_other
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _GenGC_Collect: $a1 = bytes needed, $a0 = an object to keep (or void or any non-heap value).
# Moves every object reachable from the roots into the other space, grows the heap when the
# live data leave too little room, and stops with "out of memory" when the heap limit does not
# allow the request. Returns with room for $a1 bytes; $a0 and $s0-$s6 refer to the moved
# objects. Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
_GenGC_Collect:
_ScnGC_Collect:
	addiu	$sp $sp -40
	sw	$ra 4($sp)
	sw	$fp 8($sp)
	sw	$a0 12($sp)			# the roots in registers go on the stack,
	sw	$s0 16($sp)			# where the stack scan updates them
	sw	$s1 20($sp)
	sw	$s2 24($sp)
	sw	$s3 28($sp)
	sw	$s4 32($sp)
	sw	$s5 36($sp)
	sw	$s6 40($sp)
	sw	$a1 _gc_need
	jal	_stat_count_collection
	lw	$a0 _gc_cur
	lw	$a1 _heap_alloc
	lw	$a2 _gc_other
	jal	_gc_flip
	lw	$t0 _heap_alloc
	sw	$t0 _stat_mark
	jal	_gc_grow_if_needed
	lw	$t0 _heap_alloc
	lw	$t1 _gc_need
	addu	$t0 $t0 $t1
	lw	$t1 _heap_end
	bgtu	$t0 $t1 _out_of_memory
	lw	$ra 4($sp)
	lw	$fp 8($sp)
	lw	$a0 12($sp)
	lw	$s0 16($sp)
	lw	$s1 20($sp)
	lw	$s2 24($sp)
	lw	$s3 28($sp)
	lw	$s4 32($sp)
	lw	$s5 36($sp)
	lw	$s6 40($sp)
	addiu	$sp $sp 40
	jr	$ra

#
# _stat_count_collection: counts a collection and the bytes allocated since the last one.
# Changes $t0, $t1.
#
_stat_count_collection:
	lw	$t0 _stat_collections
	addiu	$t0 $t0 1
	sw	$t0 _stat_collections
	lw	$t0 _heap_alloc
	lw	$t1 _stat_mark
	subu	$t0 $t0 $t1
	lw	$t1 _stat_allocated
	addu	$t0 $t0 $t1
	sw	$t0 _stat_allocated
	jr	$ra

#
# _gc_flip: evacuates the live objects of [$a0, $a1) to the space at $a2 and makes that space the
# current one, of _gc_semi bytes; the space at $a0 becomes the other one.
# Changes $t0-$t9, $v0, $v1, $s0-$s6, $a0-$a3.
#
_gc_flip:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$a0 _gc_other
	sw	$a2 _gc_cur
	jal	_gc_evacuate
	sw	$v0 _heap_alloc
	lw	$t0 _gc_cur
	lw	$t1 _gc_semi
	addu	$t0 $t0 $t1
	sw	$t0 _heap_end
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _gc_grow_if_needed: after a flip, grows the semispaces when the live data, the pending request
# and the stack together take more than half a semispace: the new size S' is the old size S
# doubled until it holds twice that amount, within the heap limit. The live data stay where the
# flip put them, at the start d of the current space: the spaces become [d, d + S') and
# [d + S', d + 2S'), and the data segment grows to d + 2S'. When d is the upper space, the
# lower one, at most half the new size, is left unused from then on.
# Changes $t0-$t5, $v0, $a0.
#
_gc_grow_if_needed:
	lw	$t0 _heap_alloc
	lw	$t1 _gc_cur
	subu	$t0 $t0 $t1			# live bytes
	lw	$t1 _gc_need
	addu	$t0 $t0 $t1
	lw	$t1 _stack_top
	subu	$t1 $t1 $sp
	addu	$t0 $t0 $t1			# live + need + stack
	sll	$t0 $t0 1			# the size wanted
	lw	$t2 _gc_semi
	bleu	$t0 $t2 _gc_grow_done
	move	$t3 $t2
_gc_grow_double:
	sll	$t3 $t3 1
	bltu	$t3 $t0 _gc_grow_double
	lw	$t4 _heap_lo			# the largest size the limit allows here
	lw	$t5 _heap_limit
	addu	$t4 $t4 $t5
	lw	$t5 _gc_cur
	subu	$t4 $t4 $t5
	srl	$t4 $t4 1
	li	$t5 -8
	and	$t4 $t4 $t5
	bleu	$t3 $t4 _gc_grow_sized
	move	$t3 $t4
_gc_grow_sized:
	bleu	$t3 $t2 _gc_grow_done		# at the limit: keep the heap as it is
	sw	$t3 _gc_semi
	lw	$t0 _gc_cur
	addu	$t1 $t0 $t3
	sw	$t1 _heap_end
	sw	$t1 _gc_other
	addu	$t1 $t1 $t3			# the new end of the heap
	lw	$a0 _data_end
	subu	$a0 $t1 $a0
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_sbrk
	lw	$ra 4($sp)
	addiu	$sp $sp 4
_gc_grow_done:
	jr	$ra

#
# _gc_evacuate: Cheney's copy. Forwards every stack word between $sp and _stack_top, then scans
# the copied objects in order and forwards their reference fields. From-space is [$a0, $a1),
# to-space starts at $a2. Returns $v0 = the end of the copied objects.
# Changes $t0-$t9, $v0, $v1, $s0-$s6, $a0-$a3.
# Registers while it runs: $s0 lowest object address in from-space, $s1 end of from-space,
# $s2 next free byte of to-space, $s3 scan pointer, $s4-$s6 the Int, Bool and String tags.
#
_gc_evacuate:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	addiu	$s0 $a0 4
	move	$s1 $a1
	move	$s2 $a2
	move	$s3 $a2
	lw	$s4 _int_tag
	lw	$s5 _bool_tag
	lw	$s6 _string_tag
	addiu	$t5 $sp 4			# the stack roots
	lw	$t6 _stack_top
_gc_evacuate_roots:
	bgtu	$t5 $t6 _gc_evacuate_scan
	lw	$a0 0($t5)
	jal	_gc_forward
	sw	$v0 0($t5)
	addiu	$t5 $t5 4
	b	_gc_evacuate_roots
_gc_evacuate_scan:
	bgeu	$s3 $s2 _gc_evacuate_done
	addiu	$t7 $s3 4			# the object
	lw	$t8 4($t7)			# its size
	addiu	$t9 $t8 1
	sll	$t9 $t9 2
	addu	$s3 $s3 $t9			# the next one
	lw	$t9 0($t7)			# tag
	beq	$t9 $s4 _gc_evacuate_scan	# Int and Bool hold raw values
	beq	$t9 $s5 _gc_evacuate_scan
	addiu	$t5 $t7 12			# first field
	sll	$t6 $t8 2
	addu	$t6 $t7 $t6			# end of the fields
	bne	$t9 $s6 _gc_evacuate_fields
	addiu	$t6 $t7 16			# a String: only its length
_gc_evacuate_fields:
	bgeu	$t5 $t6 _gc_evacuate_scan
	lw	$a0 0($t5)
	jal	_gc_forward
	sw	$v0 0($t5)
	addiu	$t5 $t5 4
	b	_gc_evacuate_fields
_gc_evacuate_done:
	move	$v0 $s2
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _gc_forward: $a0 = any word. Returns $v0 = the word to store in its place: the new address of
# a from-space object (copying it to $s2 on its first visit and leaving the new address behind),
# or the word itself when it does not refer to a from-space object.
# Changes $t0-$t4, $v0, $v1, $a1-$a3, $s2.
#
_gc_forward:
	move	$v0 $a0
	bltu	$a0 $s0 _gc_forward_done
	bgeu	$a0 $s1 _gc_forward_done
	andi	$t0 $a0 3
	bnez	$t0 _gc_forward_done
	lw	$t0 -4($a0)
	li	$t1 -1
	bne	$t0 $t1 _gc_forward_done
	lw	$t0 0($a0)
	li	$t1 _GC_FORWARDED
	bne	$t0 $t1 _gc_forward_copy
	lw	$v0 4($a0)
	jr	$ra
_gc_forward_copy:
	lw	$a2 4($a0)			# size in words
	addiu	$a2 $a2 1			# and the -1 word
	addiu	$a1 $a0 -4
	move	$a3 $s2
	addiu	$v0 $s2 4			# the new address
	move	$t4 $ra
	jal	_copy_words
	move	$ra $t4
	move	$s2 $a3
	li	$t1 _GC_FORWARDED		# leave the forwarding address behind
	sw	$t1 0($a0)
	sw	$v0 4($a0)
_gc_forward_done:
	jr	$ra

#
# _GenGC_Assign: $a1 = address of an attribute word just stored. The copying collector keeps no
# remembered set, so nothing happens. Changes nothing.
#
_GenGC_Assign:
	jr	$ra

#
# _gc_check: $a1 = an object reference. Returns when it is void or a well-formed object: a
# word-aligned address in the data segment, preceded by -1, with a tag below the number of
# classes and a size of at least 3; otherwise stops with "heap check failed".
# Changes only $a1 and $ra.
#
_gc_check:
	beqz	$a1 _gc_check_void
	sw	$t0 _chk_t0
	sw	$t1 _chk_t1
	andi	$t0 $a1 3
	bnez	$t0 _gc_check_bad
	la	$t0 _data_lo
	addiu	$t0 $t0 4
	bltu	$a1 $t0 _gc_check_bad
	lw	$t0 _data_end
	addiu	$t1 $a1 8
	bgtu	$t1 $t0 _gc_check_bad
	lw	$t0 -4($a1)
	li	$t1 -1
	bne	$t0 $t1 _gc_check_bad
	lw	$t0 0($a1)
	lw	$t1 _num_classes
	bgeu	$t0 $t1 _gc_check_bad
	lw	$t0 4($a1)
	blt	$t0 3 _gc_check_bad
	lw	$t0 _chk_t0
	lw	$t1 _chk_t1
_gc_check_void:
	jr	$ra
_gc_check_bad:
	la	$a0 _msg_heapchk
	j	_runtime_error

#
# Object methods.
#

#
# Object.copy: $a0 = an object. Returns $a0 = a new object with the same class, size and
# contents. Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
Object.copy:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$t0 4($a0)			# size in words
	addiu	$t0 $t0 1
	sll	$t0 $t0 2
	jal	_alloc
	lw	$a2 4($a0)			# $a0 may have moved: read it there
	move	$a1 $a0
	move	$a3 $v0
	jal	_copy_words
	move	$a0 $v0
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# Object.abort: $a0 = the receiver. Prints "abort() called from class {class}" with the
# receiver's dynamic class and ends the program with status 1. Does not return.
#
Object.abort:
	move	$t9 $a0
	jal	_error_begin
	la	$a0 _msg_abort
	jal	_print_cstr
	lw	$t0 0($t9)
	sll	$t0 $t0 2
	lw	$a0 class_nameTab($t0)
	jal	_print_string_obj
	j	_error_end

#
# Object.type_name: $a0 = the receiver. Returns $a0 = the string constant of its class name.
# Changes $t0.
#
Object.type_name:
	lw	$t0 0($a0)
	sll	$t0 $t0 2
	lw	$a0 class_nameTab($t0)
	jr	$ra

#
# IO methods.
#

#
# IO.out_string: $a0 = the receiver, argument 0($sp+4) = a String. Prints its characters.
# Returns $a0 = the receiver and pops the argument. Changes $t0, $t1, $t9, $v0.
#
IO.out_string:
	move	$t9 $a0
	lw	$a0 4($sp)
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_print_string_obj
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	move	$a0 $t9
	jr	$ra

#
# IO.out_int: $a0 = the receiver, argument 0($sp+4) = an Int. Prints it in decimal.
# Returns $a0 = the receiver and pops the argument. Changes $t0, $t9, $v0.
#
IO.out_int:
	move	$t9 $a0
	lw	$a0 4($sp)
	lw	$a0 12($a0)
	li	$v0 1				# print_int
	syscall
	li	$t0 1
	sw	$t0 _out_midline
	addiu	$sp $sp 4
	move	$a0 $t9
	jr	$ra

#
# _read_chunk: reads the next piece of the current input line into _in_buf, at most
# _IN_CHUNK - 1 bytes. Returns $v0 = its length without the newline; sets _in_done when the
# line has ended (newline read, or end of input). Changes $a0, $a1, $t0, $t1, $v0.
#
_read_chunk:
	la	$a0 _in_buf
	sb	$zero 0($a0)
	li	$a1 _IN_CHUNK
	li	$v0 8				# read_string
	syscall
	la	$t0 _in_buf
_read_chunk_len:
	lbu	$t1 0($t0)
	beqz	$t1 _read_chunk_end
	addiu	$t0 $t0 1
	b	_read_chunk_len
_read_chunk_end:
	la	$a0 _in_buf
	subu	$v0 $t0 $a0
	li	$t1 1
	sw	$t1 _in_done
	beqz	$v0 _read_chunk_done		# end of input
	lbu	$t1 -1($t0)
	bne	$t1 10 _read_chunk_open
	sb	$zero -1($t0)			# drop the newline
	addiu	$v0 $v0 -1
	jr	$ra
_read_chunk_open:
	blt	$v0 _IN_CHUNK_CHARS _read_chunk_done	# a last line without a newline
	sw	$zero _in_done
_read_chunk_done:
	jr	$ra

#
# IO.in_string: $a0 = the receiver. Reads one line of standard input. Returns $a0 = a new
# String with the line's characters, without the newline; the empty string at end of input.
# A long line is read in pieces, each kept on the stack as a String until the last one is read,
# then joined once. Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
IO.in_string:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$zero _in_pieces
	sw	$zero _in_length
_in_string_piece:
	jal	_read_chunk
	move	$a2 $v0
	lw	$t0 _in_length
	addu	$t0 $t0 $a2
	sw	$t0 _in_length
	move	$a0 $zero
	jal	_new_string
	sw	$v0 0($sp)			# the piece, kept on the stack
	addiu	$sp $sp -4
	lw	$t0 _in_pieces
	addiu	$t0 $t0 1
	sw	$t0 _in_pieces
	la	$a1 _in_buf
	addiu	$a3 $v0 16
	lw	$a2 12($v0)
	lw	$a2 12($a2)
	jal	_copy_bytes
	lw	$t0 _in_done
	beqz	$t0 _in_string_piece
	lw	$t0 _in_pieces
	lw	$a0 4($sp)			# one piece: the line itself
	beq	$t0 1 _in_string_done
	lw	$a2 _in_length			# several: join them, the first is the deepest
	move	$a0 $zero
	jal	_new_string
	addiu	$a3 $v0 16
	lw	$t5 _in_pieces
	sll	$t5 $t5 2
	addu	$t5 $sp $t5
_in_string_join:
	lw	$a1 0($t5)
	lw	$a2 12($a1)
	lw	$a2 12($a2)
	addiu	$a1 $a1 16
	jal	_copy_bytes
	addiu	$t5 $t5 -4
	bne	$t5 $sp _in_string_join
	move	$a0 $v0
_in_string_done:
	lw	$t0 _in_pieces
	sll	$t0 $t0 2
	addu	$sp $sp $t0
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# IO.in_int: $a0 = the receiver. Reads one line of standard input. Returns $a0 = a new Int
# with the integer at the start of the line (an optional minus sign and digits, taken modulo
# 2^32), 0 when the line does not start with one or at end of input.
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
IO.in_int:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_read_chunk
	la	$a0 _in_buf
	jal	_parse_int
	move	$a2 $v0
_in_int_rest:
	lw	$t0 _in_done			# skip the rest of a long line
	bnez	$t0 _in_int_make
	sw	$a2 _ii_value
	jal	_read_chunk
	lw	$a2 _ii_value
	b	_in_int_rest
_in_int_make:
	move	$a0 $zero
	jal	_new_int
	move	$a0 $v0
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _parse_int: $a0 = a NUL-terminated text. Returns $v0 = the integer at its start: an optional
# minus sign and decimal digits, without overflow checks; 0 when there are no digits.
# Changes $a0, $t0-$t2, $v0.
#
_parse_int:
	move	$v0 $zero
	move	$t2 $zero			# 1 when negative
	lbu	$t0 0($a0)
	bne	$t0 45 _parse_int_digits	# '-'
	li	$t2 1
	addiu	$a0 $a0 1
_parse_int_digits:
	lbu	$t0 0($a0)
	addiu	$t0 $t0 -48
	bltz	$t0 _parse_int_sign
	bgt	$t0 9 _parse_int_sign
	sll	$t1 $v0 3
	addu	$t1 $t1 $v0
	addu	$t1 $t1 $v0			# 10 times
	addu	$v0 $t1 $t0
	addiu	$a0 $a0 1
	b	_parse_int_digits
_parse_int_sign:
	beqz	$t2 _parse_int_done
	subu	$v0 $zero $v0
_parse_int_done:
	jr	$ra

#
# String methods.
#

#
# String.length: $a0 = the receiver. Returns $a0 = a new Int with its length.
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
String.length:
	lw	$a0 12($a0)
	j	Object.copy

#
# String.concat: $a0 = the receiver, argument 0($sp+4) = a String. Returns $a0 = a new String
# with the receiver's characters followed by the argument's, and pops the argument.
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
String.concat:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$a0 8($sp)			# the receiver, kept as a root
	lw	$t0 12($a0)
	lw	$a2 12($t0)
	lw	$t0 12($sp)
	lw	$t0 12($t0)
	lw	$t0 12($t0)
	addu	$a2 $a2 $t0
	jal	_new_string
	move	$a0 $v0
	lw	$a1 8($sp)			# receiver's characters
	lw	$a2 12($a1)
	lw	$a2 12($a2)
	addiu	$a1 $a1 16
	addiu	$a3 $a0 16
	jal	_copy_bytes
	lw	$a1 12($sp)			# then the argument's
	lw	$a2 12($a1)
	lw	$a2 12($a2)
	addiu	$a1 $a1 16
	jal	_copy_bytes
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra

#
# String.substr: $a0 = the receiver, arguments i at 0($sp+8) and l at 0($sp+4), two Ints.
# Returns $a0 = a new String with the l characters starting at index i, and pops the arguments.
# Stops with "substr index out of range" unless 0 <= i, 0 <= l and i + l <= length.
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
String.substr:
	lw	$t0 12($a0)
	lw	$t0 12($t0)			# length
	lw	$t1 8($sp)
	lw	$t1 12($t1)			# i
	lw	$t2 4($sp)
	lw	$t2 12($t2)			# l
	bltz	$t1 _substr_range
	bltz	$t2 _substr_range
	bgt	$t1 $t0 _substr_range
	subu	$t0 $t0 $t1
	bgt	$t2 $t0 _substr_range
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$a0 8($sp)			# the receiver, kept as a root
	move	$a2 $t2
	jal	_new_string
	move	$a0 $v0
	lw	$a1 8($sp)
	lw	$t1 16($sp)
	lw	$t1 12($t1)			# i again
	addu	$a1 $a1 $t1
	addiu	$a1 $a1 16
	lw	$a2 12($sp)
	lw	$a2 12($a2)			# l again
	addiu	$a3 $a0 16
	jal	_copy_bytes
	lw	$ra 4($sp)
	addiu	$sp $sp 16
	jr	$ra
_substr_range:
	la	$a0 _msg_substr
	j	_runtime_error

#
# equality_test: $t1 and $t2 = two different object references, $a0 = bool_const1,
# $a1 = bool_const0. Returns $a0 unchanged when both are Ints or both Bools with the same value,
# or both Strings with the same characters, and $a0 = $a1 otherwise.
# Changes $t0, $t3-$t5, $v0, $v1, $a0.
#
equality_test:
	beqz	$t1 _equal_no
	beqz	$t2 _equal_no
	lw	$v0 0($t1)
	lw	$v1 0($t2)
	bne	$v0 $v1 _equal_no
	lw	$t0 _int_tag
	beq	$v0 $t0 _equal_value
	lw	$t0 _bool_tag
	beq	$v0 $t0 _equal_value
	lw	$t0 _string_tag
	beq	$v0 $t0 _equal_string
	b	_equal_no
_equal_value:
	lw	$v0 12($t1)
	lw	$v1 12($t2)
	bne	$v0 $v1 _equal_no
	jr	$ra
_equal_string:
	lw	$t3 12($t1)
	lw	$t3 12($t3)
	lw	$t4 12($t2)
	lw	$t4 12($t4)
	bne	$t3 $t4 _equal_no
	addiu	$t4 $t1 16
	addiu	$t5 $t2 16
	addu	$t3 $t3 $t4			# end of the first string's characters
_equal_string_byte:
	beq	$t4 $t3 _equal_yes
	lbu	$v0 0($t4)
	lbu	$v1 0($t5)
	bne	$v0 $v1 _equal_no
	addiu	$t4 $t4 1
	addiu	$t5 $t5 1
	b	_equal_string_byte
_equal_no:
	move	$a0 $a1
_equal_yes:
	jr	$ra

#
# Abort routines. None returns.
#

#
# _dispatch_abort: $a0 = the string constant of the source file name, $t1 = the line number.
# Prints "{file}:{line}: runtime error: dispatch on void" and ends with status 1.
#
_dispatch_abort:
	la	$t8 _msg_dispatch
	b	_void_abort

#
# _case_abort2: $a0 = the string constant of the source file name, $t1 = the line number.
# Prints "{file}:{line}: runtime error: case on void" and ends with status 1.
#
_case_abort2:
	la	$t8 _msg_casevoid
#
# _void_abort: prints "{file}:{line}: runtime error: {text at $t8}" for the file name $a0 and
# line $t1, and ends with status 1.
#
_void_abort:
	move	$t9 $a0
	move	$t7 $t1
	jal	_error_begin
	move	$a0 $t9
	jal	_print_string_obj
	la	$a0 _msg_colon
	jal	_print_cstr
	move	$a0 $t7
	li	$v0 1
	syscall
	la	$a0 _msg_sep
	jal	_print_cstr
	la	$a0 _msg_prefix
	jal	_print_cstr
	move	$a0 $t8
	jal	_print_cstr
	j	_error_end

#
# _case_abort: $t2 = the class tag of a case's value. Prints "runtime error: no case branch
# matches class {class}" and ends with status 1.
#
_case_abort:
	move	$t9 $t2
	jal	_error_begin
	la	$a0 _msg_prefix
	jal	_print_cstr
	la	$a0 _msg_nocase
	jal	_print_cstr
	sll	$t0 $t9 2
	lw	$a0 class_nameTab($t0)
	jal	_print_string_obj
	j	_error_end
