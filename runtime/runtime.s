#
# The Vorn runtime system, in MIPS assembly: the part that every engine runs.
#
# A compiled program runs with three pieces of assembly put together in this order: the layer of
# its engine (runtime/spim.s for the SPIM simulator, runtime/linux.s for MIPS Linux, which
# qemu-mipsel runs), this file, then the program. This file provides the start-up sequence, the
# heap and its collectors, the methods of Object, IO and String, equality of basic values, the
# abort routines, the heap check and the reports of runtime errors. What an engine provides sits
# behind a few labels of its layer:
#
#   __start            the entry point: sets up the stack (its bound, and a trap on overflow) and
#                      the trap handlers, then jumps to _vorn_start with $a0 = the environment
#                      (a NULL-terminated array of "NAME=VALUE" strings), $a1 = the end of the
#                      static data, $a2 = the lowest address of the stack and $sp = its top
#   _sys_write         $a0 = stream (1 output, 2 errors), $a1 = address, $a2 = length: writes the
#                      bytes; returns $v0 = 0 when all were written, otherwise not 0
#   _sys_read          $a0 = address, $a1 = length: reads standard input; returns $v0 = the bytes
#                      read, 0 at the end of the input or after an error
#   _sys_exit          $a0 = status: ends the program
#   _sys_heap_init     $a0 = the most bytes the heap may take: returns $v0 = where the heap
#                      starts (a multiple of 8), or 0 when the engine has no memory for it
#   _sys_heap_grow     $a0 = the new end of the heap: makes memory up to it usable; returns
#                      $v0 = 0, or not 0 when the engine has no memory for it
#   _error_stop        called as a runtime error begins to be reported, with $a1 = the address
#                      where it happened and $v1, $a2, $a3 = $ra, $sp and $fp there: does
#                      nothing, changes nothing; the place where a debugger stops at every
#                      runtime error (the Linux layer tells gdb that the frame it returns to
#                      is the error's place)
#
# The _sys_ routines change only $v0, $v1, $a0-$a3 (and $at). A layer turns machine traps into a
# jump to _machine_trap (any exception, by its MIPS exception code) or _stack_trap (the stack
# outgrew its bound), with $a1 = the address of the faulting instruction, $a2 = $sp, $a3 = $fp
# and $ra as they were at the fault; $sp may be anything (the report moves to a stack of its
# own). The layers use the program's stack alike, so that a stack overflow stops a program at the
# same point on both engines: _sys_write and _sys_read may store down to 52 bytes below $sp.
#
# Settings come from the environment: VORN_HEAP_LIMIT, the most bytes the heap may take (a
# decimal number from 1 to 268435456; default 268435456, the largest), and VORN_HEAP_STATS, which
# when set to anything but "" or "0" makes the runtime write its heap figures to the error stream
# at the end of the run (see _report_heap). A value the runtime cannot read is ignored.
#
# Object layout: word 0 class tag, word 1 size in words, word 2 dispatch table, then attributes;
# every object, static or on the heap, is preceded by a word holding -1.
#
# Calling convention of the methods: the caller pushes the arguments (first to last), puts the
# receiver in $a0 and calls; the method pops its arguments before it returns its result in $a0.
# Every routine that returns leaves $s0-$s6, $fp and $sp as they were; where a collection moved an
# object, the registers refer to the object at its new address. Registers not named in a
# routine's contract ($t0-$t9, $v0, $v1, $a0-$a3) may change. $at belongs to the assembler. The
# stack grows down; 0($sp) is the next free word.
#
# Output. Every byte of the program's output goes through _write_out, which writes it at once
# (nothing is buffered, so the output of a program that is stopped is never lost) and remembers
# whether the output stands in the middle of a line, so that a runtime error always starts a line
# of its own. When the output cannot be written the program stops with a message on the error
# stream and status 1.
#
# Memory management. The heap is one region that the layer provides; it grows in place and never
# takes more than the heap limit. Without a collector (_NoGC_*) the heap only grows, doubling
# each time it is full. With the collector (_GenGC_*, and _ScnGC_*, which are the same collector)
# the heap is two semispaces, and a Cheney copying collection moves the objects still reachable
# from the current space into the other one when the current space is full (with _MemMgr_TEST
# set, before every allocation). A copying collector was chosen because the simulator is slow
# and every instruction counts: a collection costs in proportion to the live data only, needs
# neither mark bits nor free lists, compacts, and leaves allocation a pointer bump; the price is
# half the heap held in reserve. A generational scheme would need the remembered set of
# _GenGC_Assign and a second collector; with the live data of programs run in a simulator, a
# single copying space already keeps collections short. The roots are $s0-$s6, the object being
# copied ($a0 at an allocation) and every stack word between $sp and the top of the stack; a
# word is taken as a reference only when it points, word-aligned, into the allocated part of the
# current space at a word preceded by -1, so code addresses, stack addresses, void and static
# objects (which are never moved) are left alone. After a collection the semispaces grow when the
# live data, the request and the stack take more than half of one: they at least double, in
# place (counting the stack keeps root scanning in proportion to the allocation between
# collections). When the limit does not let the live data and the request fit, the program stops
# with "out of memory". _GenGC_Assign is not needed by a copying collector and returns at once.
#

	.data
	.align	2
_data_lo:					# lowest static address of the runtime and program
_stack_top:	.word	0			# highest stack word that may hold a reference
_static_end:	.word	0			# end of the static data
_heap_limit:	.word	268435456		# most bytes the heap may take
_heap_lo:	.word	0			# start of the heap region
_heap_top:	.word	0			# end of the memory the heap has taken
_heap_alloc:	.word	0			# next free byte of the current space
_heap_end:	.word	0			# end of the current space
_alloc_end:	.word	0			# _heap_end, or 0 while the collector runs
						# before every allocation (_MemMgr_TEST)
_gc_semi:	.word	0			# size of one semispace
_gc_cur:	.word	0			# start of the current space
_gc_other:	.word	0			# start of the other (free) space
_gc_need:	.word	0			# bytes the pending allocation needs
_alloc_request:	.word	0			# bytes of the allocation in progress
_num_classes:	.word	0			# number of classes in class_nameTab
_out_midline:	.word	0			# 1 when the last byte written was not a newline
_ni_value:	.word	0			# raw values that routines keep across an
_ns_size:	.word	0			# allocation, one word per routine (none of
_in_pieces:	.word	0			# them runs inside another's allocation)
_in_length:	.word	0
_in_piece:	.word	0			# the piece of a line being read
_ii_value:	.word	0
_in_done:	.word	0			# 1 when the line being read has ended
_in_newline:	.word	0			# 1 when it ended with a newline
_in_next:	.word	0			# next unread byte of _in_buf
_in_end:	.word	0			# end of the bytes read into _in_buf
_chk_t0:	.word	0			# _gc_check's saved registers
_chk_t1:	.word	0
_stats_wanted:	.word	0			# 1 when the run reports its heap figures
_stat_collections: .word	0			# collections so far
_stat_allocated: .word	0			# bytes allocated before _stat_mark
_stat_mark:	.word	0			# _heap_alloc after the last collection
_stack_lo:	.word	0			# lowest address of the stack
_err_active:	.word	0			# 1 once an error is being reported
_err_pc:	.word	0			# where the error happened (see _error_start)
_err_ra:	.word	0			# $ra, $sp and $fp there
_err_sp:	.word	0
_err_fp:	.word	0
_err_note:	.word	0			# a note that ends the report, or 0
_lines:		.word	0			# the line table, 0 when there is none
_ln_lo:		.word	0			# the program's code: its first address
_ln_hi:		.word	0			# and its end
_ln_cache:	.word	0			# the body _ln_body found last,
_ln_cache_lo:	.word	0			# from its start
_ln_cache_hi:	.word	0			# to the next body's
_err_stack:	.space	4092			# where an error is reported
_err_stack_top:	.word	0
_bt_ring:	.space	60			# the last 5 lines of a backtrace's walk (see _backtrace)
_bt_ring_end:
_bt_run_pc:	.word	0			# the first frame of the backtrace's current run:
_bt_run_body:	.word	0			# its address and body
_digits:	.space	12			# a number in decimal, written from the end
_in_buf:	.space	4096			# bytes read from standard input
_IN_BUF_BYTES = 4096				# size of _in_buf
_MAX_HEAP_LIMIT = 268435456			# the largest heap limit

_msg_prefix:	.asciiz	"runtime error: "
_msg_overflow:	.asciiz	"arithmetic overflow"
_msg_divzero:	.asciiz	"division by zero"
_msg_stack:	.asciiz	"stack overflow"
_msg_exception:	.asciiz	"machine exception "
_msg_oom:	.asciiz	"out of memory"
_msg_heapchk:	.asciiz	"heap check failed"
_msg_substr:	.asciiz	"substr index out of range"
_msg_dispatch:	.asciiz	"dispatch on void"
_msg_casevoid:	.asciiz	"case on void"
_msg_nocase:	.asciiz	"no case branch matches class "
_msg_abort:	.asciiz	"abort() called from class "
_msg_output:	.asciiz	"runtime error: cannot write the output\n"
_msg_colon:	.asciiz	":"
_msg_sep:	.asciiz	": "
_msg_at:	.asciiz	"    at "
_msg_open:	.asciiz	" ("
_msg_close:	.asciiz	")\n"
_msg_bt_more:	.asciiz	"    ... "
_msg_bt_left:	.asciiz	" more\n"
_msg_bt_repeat:	.asciiz	"    ... the frame above repeated "
_msg_bt_times:	.asciiz	" times\n"
_msg_nogc_note:	.ascii	"note: this program was built with --no-gc; "
		.asciiz	"without it, memory no longer reachable is reclaimed\n"
_msg_range:	.asciiz	"input number out of range"
_msg_newline:	.asciiz	"\n"
_env_limit:	.asciiz	"VORN_HEAP_LIMIT="
_env_stats:	.asciiz	"VORN_HEAP_STATS="
_msg_stats_heap: .asciiz "heap: "
_msg_stats_alloc: .asciiz " bytes, allocated "
_msg_stats_coll: .asciiz " bytes, collections "

	.align	2
_line_table_at:					# the end of the runtime's data (see the runtime errors)
_GC_FORWARDED = -2				# tag word of an object that has been moved
_GC_FIRST_SEMI = 65536				# first semispace size, in bytes
_NOGC_FIRST = 65536				# first heap size without a collector
_TRAP_OVERFLOW = 12				# exception codes: arithmetic overflow,
_TRAP_BREAK = 9					# a break (the divisor check of div)
_LINES_MAGIC = 1414417494			# the first word of a line table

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

	.text
#
# _vorn_start: the start-up, entered from the layer's __start with $a0 = the environment, $a1 =
# the end of the static data, $a2 = the lowest address of the stack and $sp = its top. Records
# the bounds of the stack, reads
# the settings, counts the classes, sets up the heap with the program's initializer routine,
# makes Main from its prototype, runs Main_init and Main.main on it, and ends with status 0.
#
_vorn_start:
	addiu	$sp $sp -4			# 0($sp) is the next free word
	sw	$sp _stack_top
	sw	$a2 _stack_lo
	sw	$a1 _static_end
	jal	_take_environment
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
	jal	_sys_exit

#
# _take_environment: $a0 = the environment. Takes the heap limit from VORN_HEAP_LIMIT and the
# wish for heap figures from VORN_HEAP_STATS. Changes $a0-$a2, $t0-$t4, $v0.
#
_take_environment:
	move	$t3 $a0
	move	$t4 $ra
_take_environment_next:
	lw	$a0 0($t3)
	beqz	$a0 _take_environment_done
	addiu	$t3 $t3 4
	la	$a1 _env_limit
	jal	_after_prefix
	beqz	$v0 _take_environment_stats
	move	$a0 $v0
	jal	_parse_size
	beqz	$v0 _take_environment_next
	sw	$v0 _heap_limit
	b	_take_environment_next
_take_environment_stats:
	lw	$a0 -4($t3)
	la	$a1 _env_stats
	jal	_after_prefix
	beqz	$v0 _take_environment_next
	lbu	$t0 0($v0)			# "" and "0" leave the figures out
	beqz	$t0 _take_environment_next
	lbu	$t1 1($v0)
	bnez	$t1 _take_environment_yes
	li	$t1 48
	beq	$t0 $t1 _take_environment_next
_take_environment_yes:
	li	$t0 1
	sw	$t0 _stats_wanted
	b	_take_environment_next
_take_environment_done:
	jr	$t4

#
# _after_prefix: $a0 = a NUL-terminated text, $a1 = a NUL-terminated prefix. Returns $v0 = the
# address in the text after the prefix, or 0 when the text does not start with it.
# Changes $a0, $a1, $t0, $t1, $v0.
#
_after_prefix:
	lbu	$t1 0($a1)
	beqz	$t1 _after_prefix_found
	lbu	$t0 0($a0)
	bne	$t0 $t1 _after_prefix_not
	addiu	$a0 $a0 1
	addiu	$a1 $a1 1
	b	_after_prefix
_after_prefix_found:
	move	$v0 $a0
	jr	$ra
_after_prefix_not:
	move	$v0 $zero
	jr	$ra

#
# _parse_size: $a0 = address of a NUL-terminated decimal number.
# Returns $v0 = its value, or 0 when the text is empty, holds anything but digits, has more than
# nine digits or is above _MAX_HEAP_LIMIT. Changes $a0, $t0-$t2, $v0.
#
_parse_size:
	move	$v0 $zero
	li	$t2 9				# digits left
	lbu	$t0 0($a0)
	beqz	$t0 _parse_size_bad
_parse_size_loop:
	lbu	$t0 0($a0)
	beqz	$t0 _parse_size_done
	beqz	$t2 _parse_size_bad
	addiu	$t2 $t2 -1
	addiu	$t0 $t0 -48
	bltz	$t0 _parse_size_bad
	bgt	$t0 9 _parse_size_bad
	mul	$t1 $v0 10
	addu	$v0 $t1 $t0
	addiu	$a0 $a0 1
	b	_parse_size_loop
_parse_size_done:
	li	$t0 _MAX_HEAP_LIMIT
	bleu	$v0 $t0 _parse_size_ok
_parse_size_bad:
	move	$v0 $zero
_parse_size_ok:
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
# Output.
#

#
# _write_out: writes the $a1 bytes at $a0 to the standard output and records whether they end a
# line. Stops the program when they cannot be written. Changes $v0, $v1, $a0-$a3.
#
_write_out:
	beqz	$a1 _write_out_done
	addu	$v0 $a0 $a1
	lbu	$v0 -1($v0)			# the last byte
	xori	$v0 $v0 10
	sltu	$v0 $zero $v0			# 1 unless it is a newline
	sw	$v0 _out_midline
	move	$a2 $a1
	move	$a1 $a0
	li	$a0 1
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_sys_write
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	bnez	$v0 _output_failed
_write_out_done:
	jr	$ra

#
# _write_err: writes the $a1 bytes at $a0 to the error stream; a failure is ignored.
# Changes $v0, $v1, $a0-$a3.
#
_write_err:
	move	$a2 $a1
	move	$a1 $a0
	li	$a0 2
	j	_sys_write

#
# _output_failed: the standard output cannot be written. Says so on the error stream and ends
# the program with status 1. Does not return.
#
_output_failed:
	la	$a0 _msg_output
	jal	_cstr_length
	jal	_write_err
	jal	_report_heap
	li	$a0 1
	jal	_sys_exit

#
# _cstr_length: $a0 = a NUL-terminated text. Returns $a1 = its length. Changes $v0, $a1.
#
_cstr_length:
	move	$a1 $a0
_cstr_length_loop:
	lbu	$v0 0($a1)
	beqz	$v0 _cstr_length_done
	addiu	$a1 $a1 1
	b	_cstr_length_loop
_cstr_length_done:
	subu	$a1 $a1 $a0
	jr	$ra

#
# _print_string_obj: prints the characters of the String object in $a0.
# Changes $v0, $v1, $a0-$a3.
#
_print_string_obj:
	lw	$a1 12($a0)			# length (an Int)
	lw	$a1 12($a1)
	addiu	$a0 $a0 16
	j	_write_out

#
# _format_int: $a0 = a number. Returns $a0 = the address and $a1 = the length of its decimal
# text, with a minus sign when it is negative. _format_uint: the same for $a0 taken unsigned.
# The text stays in _digits until the next call. Changes $v0, $v1, $a0-$a2.
#
_format_int:
	move	$a2 $zero			# 1 when a minus sign goes first
	bgez	$a0 _format_digits
	li	$a2 1
	subu	$a0 $zero $a0			# the magnitude, unsigned (also for -2^31)
	b	_format_digits
_format_uint:
	move	$a2 $zero
_format_digits:
	la	$a1 _digits
	addiu	$a1 $a1 12			# digits are put in from the end
	li	$v1 10
_format_digit:
	divu	$a0 $v1
	mfhi	$v0
	mflo	$a0
	addiu	$v0 $v0 48
	addiu	$a1 $a1 -1
	sb	$v0 0($a1)
	bnez	$a0 _format_digit
	beqz	$a2 _format_done
	li	$v0 45				# '-'
	addiu	$a1 $a1 -1
	sb	$v0 0($a1)
_format_done:
	move	$a0 $a1
	la	$a1 _digits
	addiu	$a1 $a1 12
	subu	$a1 $a1 $a0
	jr	$ra

#
# _print_int: prints the number $a0 in decimal. Changes $v0, $v1, $a0-$a3.
#
_print_int:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_format_int
	jal	_write_out
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# Runtime errors. Each prints its message on the error stream, on a line of its own, and ends
# the program with status 1. Where the runtime knows the place in the program, the message
# starts with "{file}:{line}: " and a backtrace of the active methods follows it, innermost
# first, one line "    at {Class.method} ({file}:{line})" each (an initializer shows as
# {Class}.<init>). Three or more consecutive frames of the same method and line print as the
# first of them and "    ... the frame above repeated {N} times", N being the others; of more
# than 25 such lines only the innermost 20 and the outermost 5 are shown, with a line
# "    ... {N} more" between them, N being the frames left out. Out of memory in a program that
# vornc built without the collector ends with a note on how to turn it on.
#
# Every error knows where it happened: the faulting instruction of a trap, or the return
# address of the call that reached the runtime routine which raised it; and $ra, $sp and $fp
# there. The place comes from the line table that vornc --run and --exe put right after the
# runtime's data, at _line_table_at (its layout: cgen/line_marks.h); without one (an assembly
# file run as it is), only dispatch and case on void, which the program names itself, have a
# place. The report runs on a stack of its own, and nothing it reads can fault: every frame it
# walks lies in the stack, each above the one before.
#

#
# _error_here: _error_start for an error that a routine of the runtime raises, with $v1 = the
# return address of that routine (or of the call that reached it) and $sp and $fp as they are.
#
_error_here:
	move	$a1 $v1
	move	$a2 $sp
	move	$a3 $fp
#
# _error_start: begins the report of an error that happened at the address $a1, with
# $v1 = $ra, $a2 = $sp and $a3 = $fp there; $a0 = the String of a file name and $t0 = a line
# to give as the place, or $a0 = 0 for the place the line table gives. Records them, moves to
# the error stack, ends the program's unfinished output line on the error stream, and prints
# the place with ": " after it when it is known. A second error while one is being reported
# ends the program at once with status 1. Keeps $s6 and $s7 (the callers' operands).
#
_error_start:
	lw	$t1 _err_active
	bnez	$t1 _error_again
	li	$t1 1
	sw	$t1 _err_active
	sw	$a1 _err_pc
	sw	$v1 _err_ra
	sw	$a2 _err_sp
	sw	$a3 _err_fp
	la	$sp _err_stack_top
	addiu	$sp $sp -12
	sw	$ra 4($sp)
	sw	$a0 8($sp)
	sw	$t0 12($sp)
	jal	_error_stop
	jal	_lines_find
	lw	$v0 _out_midline
	beqz	$v0 _error_start_place
	la	$a0 _msg_newline
	jal	_err_cstr
_error_start_place:
	lw	$a0 8($sp)
	bnez	$a0 _error_start_given
	jal	_bt_first
	beqz	$s0 _error_start_done
	move	$a0 $s0
	jal	_ln_place
	b	_error_start_sep
_error_start_given:
	jal	_err_string_obj
	la	$a0 _msg_colon
	jal	_err_cstr
	lw	$a0 12($sp)
	jal	_err_uint
_error_start_sep:
	la	$a0 _msg_sep
	jal	_err_cstr
_error_start_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
_error_again:
	li	$a0 1
	jal	_sys_exit

#
# _runtime_error: $a0 = a NUL-terminated text. Reports "runtime error: {text}" for the routine
# whose return address is $ra. Does not return.
#
_runtime_error:
	move	$s7 $a0
	move	$v1 $ra
	move	$a0 $zero
	jal	_error_here
	move	$a0 $s7
#
# _error_message: prints "runtime error: {text at $a0}", then ends the report.
#
_error_message:
	move	$s7 $a0
	la	$a0 _msg_prefix
	jal	_err_cstr
	move	$a0 $s7
	jal	_err_cstr
#
# _error_end: ends the message's line, prints the backtrace and the note, and ends the program
# with status 1.
#
_error_end:
	la	$a0 _msg_newline
	jal	_err_cstr
	jal	_backtrace
	jal	_error_note
	jal	_report_heap
	li	$a0 1
	jal	_sys_exit

#
# _machine_trap: the layer's report of a machine exception: $a0 = its MIPS exception code,
# $a1 = the address of the faulting instruction, $a2 and $a3 = $sp and $fp there, and $ra as it
# was. Arithmetic overflow (add, sub, neg, and a division of -2^31 by -1) and division by zero
# (the divisor check of div ends in a break) have messages of their own; any other exception is
# reported by its code. Does not return.
#
_machine_trap:
	move	$s7 $a0
	move	$v1 $ra
	move	$a0 $zero
	jal	_error_start
	la	$a0 _msg_overflow
	li	$t0 _TRAP_OVERFLOW
	beq	$s7 $t0 _error_message
	la	$a0 _msg_divzero
	li	$t0 _TRAP_BREAK
	beq	$s7 $t0 _error_message
	la	$a0 _msg_prefix
	jal	_err_cstr
	la	$a0 _msg_exception
	jal	_err_cstr
	move	$a0 $s7
	jal	_err_uint
	j	_error_end

#
# _stack_trap: the layer's report of a stack that outgrew its bound, with $a1-$a3 and $ra as
# for _machine_trap. Does not return.
#
_stack_trap:
	move	$v1 $ra
	move	$a0 $zero
	jal	_error_start
	la	$a0 _msg_stack
	j	_error_message

#
# _out_of_memory: the heap cannot hold the live data and the request. Without the collector
# (the program's initializer routine is _NoGC_Init), the report ends with a note on how to turn
# it on. Does not return.
#
_out_of_memory:
	lw	$t0 _MemMgr_INITIALIZER
	la	$t1 _NoGC_Init
	bne	$t0 $t1 _out_of_memory_report
	la	$t0 _msg_nogc_note
	sw	$t0 _err_note
_out_of_memory_report:
	la	$a0 _msg_oom
	j	_runtime_error

#
# _error_note: prints the note of _err_note, if any, for a program that vornc --run or --exe
# built: only those carry a line table, and only there does the note name the right option (an
# assembly file run as it is chose its memory manager with -g). Changes $v0, $v1, $a0-$a3.
#
_error_note:
	lw	$a0 _err_note
	beqz	$a0 _error_note_done
	lw	$v0 _lines
	beqz	$v0 _error_note_done
	j	_err_cstr
_error_note_done:
	jr	$ra

#
# Printing on the error stream. Each changes $v0, $v1, $a0-$a3.
#

#
# _err_cstr: writes the NUL-terminated text at $a0.
#
_err_cstr:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_cstr_length
	b	_err_write
#
# _err_uint: writes $a0, unsigned, in decimal.
#
_err_uint:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_format_uint
_err_write:
	jal	_write_err
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _err_string_obj: writes the characters of the String object in $a0.
#
_err_string_obj:
	lw	$a1 12($a0)			# length (an Int)
	lw	$a1 12($a1)
	addiu	$a0 $a0 16
	j	_write_err

#
# _err_class_name: writes the name of the class whose tag is $a0.
#
_err_class_name:
	sll	$a0 $a0 2
	lw	$a0 class_nameTab($a0)
	j	_err_string_obj

#
# The line table.
#

#
# _lines_find: sets _lines to the line table that follows the runtime's data, or to 0 when
# there is none, and _ln_lo and _ln_hi to the bounds of the program's code. Changes $t0-$t2.
#
_lines_find:
	la	$t0 _line_table_at
	lw	$t1 0($t0)
	li	$t2 _LINES_MAGIC
	beq	$t1 $t2 _lines_find_found
	sw	$zero _lines
	jr	$ra
_lines_find_found:
	sw	$t0 _lines
	lw	$t1 16($t0)			# the first body's label
	sw	$t1 _ln_lo
	lw	$t1 12($t0)			# the end of the code
	sw	$t1 _ln_hi
	jr	$ra

#
# _ln_body: $a0 = an address. Returns $v0 = the record of the body whose code holds it, or 0
# when it is not in the program's code (or there is no line table). The body found last is
# remembered, since a walk up a deep recursion meets the same few bodies over and over.
# Changes $t0-$t4, $v0.
#
_ln_body:
	move	$v0 $zero
	lw	$t0 _lines
	beqz	$t0 _ln_body_done
	lw	$t1 _ln_lo
	bltu	$a0 $t1 _ln_body_done
	lw	$t1 _ln_hi
	bgeu	$a0 $t1 _ln_body_done
	lw	$t1 _ln_cache_lo
	bltu	$a0 $t1 _ln_body_search
	lw	$t1 _ln_cache_hi
	bltu	$a0 $t1 _ln_body_cached
_ln_body_search:
	lw	$t1 4($t0)			# the bodies: hi
	addiu	$t0 $t0 16			# their records, 20 bytes each
	move	$t2 $zero			# lo: the last body that starts at or before $a0
_ln_body_halve:
	subu	$t3 $t1 $t2
	sltiu	$t3 $t3 2
	bnez	$t3 _ln_body_found
	addu	$t3 $t1 $t2
	srl	$t3 $t3 1			# mid
	sll	$t4 $t3 4
	addu	$v0 $t0 $t4
	sll	$t4 $t3 2
	addu	$v0 $v0 $t4
	lw	$v0 0($v0)			# its start
	bgtu	$v0 $a0 _ln_body_lower
	move	$t2 $t3
	b	_ln_body_halve
_ln_body_lower:
	move	$t1 $t3
	b	_ln_body_halve
_ln_body_found:
	sll	$t4 $t2 4
	addu	$v0 $t0 $t4
	sll	$t4 $t2 2
	addu	$v0 $v0 $t4
	sw	$v0 _ln_cache
	lw	$t3 0($v0)
	sw	$t3 _ln_cache_lo
	lw	$t3 _ln_hi			# it ends where the next body starts
	lw	$t4 _lines
	lw	$t4 4($t4)
	addiu	$t2 $t2 1
	beq	$t2 $t4 _ln_body_last
	lw	$t3 20($v0)
_ln_body_last:
	sw	$t3 _ln_cache_hi
_ln_body_cached:
	lw	$v0 _ln_cache
_ln_body_done:
	jr	$ra

#
# _ln_line: $a0 = an address in the program's code. Returns $v0 = the line of the last mark at
# or before it. Changes $t0-$t4, $v0.
#
_ln_line:
	lw	$t0 _lines
	lw	$t1 4($t0)
	sll	$t2 $t1 4
	addu	$t0 $t0 $t2
	sll	$t2 $t1 2
	addu	$t0 $t0 $t2
	addiu	$t0 $t0 16			# the marks, 8 bytes each
	lw	$t1 _lines
	lw	$t1 8($t1)			# hi
	move	$t2 $zero			# lo
_ln_line_halve:
	subu	$t3 $t1 $t2
	sltiu	$t3 $t3 2
	bnez	$t3 _ln_line_found
	addu	$t3 $t1 $t2
	srl	$t3 $t3 1
	sll	$t4 $t3 3
	addu	$t4 $t0 $t4
	lw	$t4 0($t4)
	bgtu	$t4 $a0 _ln_line_lower
	move	$t2 $t3
	b	_ln_line_halve
_ln_line_lower:
	move	$t1 $t3
	b	_ln_line_halve
_ln_line_found:
	sll	$t4 $t2 3
	addu	$t4 $t0 $t4
	lw	$v0 4($t4)
	jr	$ra

#
# _ln_place: $a0 = an address in the program's code. Prints "{file}:{line}" of it.
# Changes $t0-$t4, $v0, $v1, $a0-$a3.
#
_ln_place:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$a0 8($sp)
	jal	_ln_body
	lw	$a0 16($v0)
	jal	_err_cstr
	la	$a0 _msg_colon
	jal	_err_cstr
	lw	$a0 8($sp)
	jal	_ln_line
	move	$a0 $v0
	jal	_err_uint
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	jr	$ra

#
# The backtrace. A frame is $s0 = an address in a body of the program (where it stopped, or
# the return address of its call of the next frame), $s1 = its $fp and $s2 = the body's record;
# $s0 = 0 when there is none.
#

#
# _bt_first: the innermost frame. An error in a body's code is that body's frame, unless it
# happened in the prologue before $fp was set (a stack overflow): then the frame is the
# caller's, at its call. An error in the runtime belongs to the frame whose call reached the
# runtime: its return address is $ra, or the first address of the program's code found in the
# runtime's frames, which lie between $sp and that frame. Changes $s0-$s2, $s5, $t0-$t4, $v0,
# $a0.
#
_bt_first:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	move	$s0 $zero
	lw	$a0 _err_pc
	jal	_ln_body
	beqz	$v0 _bt_first_runtime
	lw	$t0 4($v0)			# where the prologue sets $fp
	bgtu	$a0 $t0 _bt_first_found
	lw	$a0 _err_ra
	b	_bt_first_check
_bt_first_runtime:
	lw	$a0 _err_ra
	jal	_ln_body
	bnez	$v0 _bt_first_found
	jal	_bt_scan
_bt_first_check:
	jal	_ln_body
	beqz	$v0 _bt_first_done
_bt_first_found:
	lw	$t0 _err_fp
	lw	$t1 _err_sp
	bltu	$t0 $t1 _bt_first_done		# no frame of the program (the start-up)
	lw	$t1 _stack_lo
	bltu	$t0 $t1 _bt_first_done
	andi	$t1 $t0 3
	bnez	$t1 _bt_first_done
	move	$s0 $a0
	move	$s1 $t0
	move	$s2 $v0
_bt_first_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_scan: returns $a0 = the first word in the stack, from just below the frame at the error's
# $fp down to its $sp (not below the stack), that is an address in the program's code; 0 when
# there is none. Changes $s5, $t0-$t4, $v0, $a0.
#
_bt_scan:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$s5 _err_fp
	lw	$t0 _stack_lo
	bltu	$s5 $t0 _bt_scan_none
	lw	$t0 _stack_top
	bgtu	$s5 $t0 _bt_scan_none
	andi	$t0 $s5 3
	bnez	$t0 _bt_scan_none
_bt_scan_next:
	addiu	$s5 $s5 -4
	lw	$t0 _err_sp
	bltu	$s5 $t0 _bt_scan_none
	lw	$t0 _stack_lo
	bltu	$s5 $t0 _bt_scan_none
	lw	$a0 0($s5)
	jal	_ln_body
	beqz	$v0 _bt_scan_next
	b	_bt_scan_done
_bt_scan_none:
	move	$a0 $zero
_bt_scan_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_next: the frame of the caller: its return address is at 4n($fp) and its $fp at
# 4(n + 2)($fp), n being the body's temporaries. $s0 = 0 when the caller is not in the
# program's code (the start-up) or the words do not make a frame. Changes $s0-$s2, $t0-$t7,
# $v0, $a0.
#
_bt_next:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$t6 8($s2)
	sll	$t6 $t6 2
	addu	$t6 $s1 $t6			# the return address
	addiu	$t0 $t6 8			# the caller's $fp
	lw	$t1 _stack_top
	bgtu	$t0 $t1 _bt_next_none
	lw	$t7 0($t0)
	bleu	$t7 $s1 _bt_next_none		# frames lie each above the one before
	andi	$t1 $t7 3
	bnez	$t1 _bt_next_none
	lw	$a0 0($t6)
	jal	_ln_body
	beqz	$v0 _bt_next_none
	move	$s0 $a0
	move	$s1 $t7
	move	$s2 $v0
	b	_bt_next_done
_bt_next_none:
	move	$s0 $zero
_bt_next_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _backtrace: prints the backtrace in one walk. Consecutive frames of the same body and line
# form a run: a run of one or two frames gives a line per frame, a longer run the line of its
# first frame and a line "    ... the frame above repeated {N} times" for the others. All the
# lines are printed when there are at most 25, else the innermost 20, a line saying how many
# frames are left out, and the outermost 5: the innermost 20 are printed as the walk makes them,
# the lines after them pass through _bt_ring, which keeps the last 5 (see _bt_line).
# Changes $s0-$s6, $t0-$t7, $v0, $v1, $a0-$a3.
#
_backtrace:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	move	$s3 $zero			# the lines made
	la	$s4 _bt_ring			# where the next line past the 20th goes
	move	$s6 $zero			# the frames of the current run
	jal	_bt_first
	move	$s5 $zero			# the frames of the lines left out
_backtrace_frame:
	beqz	$s0 _backtrace_walked
	beqz	$s6 _backtrace_run
	jal	_bt_in_run
	bnez	$v0 _backtrace_next
	jal	_bt_run_lines
_backtrace_run:
	sw	$s0 _bt_run_pc
	sw	$s2 _bt_run_body
	move	$s6 $zero
_backtrace_next:
	addiu	$s6 $s6 1
	jal	_bt_next
	b	_backtrace_frame
_backtrace_walked:
	beqz	$s6 _backtrace_done		# no frame at all
	jal	_bt_run_lines
	jal	_bt_tail
_backtrace_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_in_run: returns $v0 = 1 when the frame $s0, $s2 is of the current run's body and line
# (the same address, or two addresses of one line), else 0. Changes $t0-$t4, $v0, $a0.
#
_bt_in_run:
	move	$v0 $zero
	lw	$t0 _bt_run_body
	bne	$s2 $t0 _bt_in_run_done
	li	$v0 1
	lw	$t0 _bt_run_pc
	beq	$s0 $t0 _bt_in_run_done
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	move	$a0 $s0
	jal	_ln_line
	sw	$v0 8($sp)
	lw	$a0 _bt_run_pc
	jal	_ln_line
	lw	$t0 8($sp)
	xor	$v0 $v0 $t0
	sltiu	$v0 $v0 1
	lw	$ra 4($sp)
	addiu	$sp $sp 8
_bt_in_run_done:
	jr	$ra

#
# _bt_run_lines: makes the lines of the current run, of $s6 frames from _bt_run_pc in
# _bt_run_body: its first frame's, then that frame's again (a run of two) or the repeat line
# (a longer run). Changes $s3-$s5, $t0-$t4, $v0, $v1, $a0-$a3.
#
_bt_run_lines:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	lw	$a0 _bt_run_pc
	lw	$a1 _bt_run_body
	move	$a2 $zero
	jal	_bt_line
	li	$t0 1
	beq	$s6 $t0 _bt_run_lines_done
	move	$a2 $zero			# two frames: the second one's line
	li	$t0 2
	beq	$s6 $t0 _bt_run_lines_last
	addiu	$a2 $s6 -1			# more: the repeat line
_bt_run_lines_last:
	lw	$a0 _bt_run_pc
	lw	$a1 _bt_run_body
	jal	_bt_line
_bt_run_lines_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_line: makes the next line of the backtrace, given as $a0 = a frame's address, $a1 = its
# body's record and $a2 = 0, or as $a2 = N for "    ... the frame above repeated {N} times".
# The first 20 lines are printed at once; the others go to _bt_ring at $s4, where each takes
# the place of the line 5 before it, whose frames then count as left out ($s5). $s3 counts the
# lines. Changes $s3-$s5, $t0-$t4, $v0, $v1, $a0-$a3.
#
_bt_line:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	bgeu	$s3 20 _bt_line_keep
	jal	_bt_print
	b	_bt_line_done
_bt_line_keep:
	bltu	$s3 25 _bt_line_store		# the ring is not full yet
	lw	$t0 8($s4)			# the line left out: its frames
	bnez	$t0 _bt_line_left
	li	$t0 1
_bt_line_left:
	addu	$s5 $s5 $t0
_bt_line_store:
	sw	$a0 0($s4)
	sw	$a1 4($s4)
	sw	$a2 8($s4)
	addiu	$s4 $s4 12
	la	$t0 _bt_ring_end
	bne	$s4 $t0 _bt_line_done
	la	$s4 _bt_ring
_bt_line_done:
	addiu	$s3 $s3 1
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_tail: prints the lines after the innermost 20, which _bt_ring keeps: all of them when
# they are at most 5, else "    ... {N} more" ($s5 frames left out) and the last 5.
# Changes $s4, $s6, $t0-$t4, $v0, $v1, $a0-$a3.
#
_bt_tail:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	addiu	$s6 $s3 -20			# the lines in the ring or left out
	blez	$s6 _bt_tail_done
	bleu	$s6 5 _bt_tail_back
	la	$a0 _msg_bt_more
	jal	_err_cstr
	move	$a0 $s5
	jal	_err_uint
	la	$a0 _msg_bt_left
	jal	_err_cstr
	li	$s6 5
_bt_tail_back:
	sll	$t0 $s6 1			# back over the last $s6 lines, 12 bytes each
	addu	$t0 $t0 $s6
	sll	$t0 $t0 2
	subu	$s4 $s4 $t0
	la	$t0 _bt_ring
	bgeu	$s4 $t0 _bt_tail_line
	addiu	$s4 $s4 60
_bt_tail_line:
	lw	$a0 0($s4)
	lw	$a1 4($s4)
	lw	$a2 8($s4)
	jal	_bt_print
	addiu	$s4 $s4 12
	la	$t0 _bt_ring_end
	bne	$s4 $t0 _bt_tail_next
	la	$s4 _bt_ring
_bt_tail_next:
	addiu	$s6 $s6 -1
	bnez	$s6 _bt_tail_line
_bt_tail_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _bt_print: prints a line of the backtrace, given as for _bt_line: for the frame at $a0 in the
# body $a1, "    at {name} ({file}:{line})"; when $a2 is not 0, "    ... the frame above
# repeated {$a2} times". Changes $t0-$t4, $v0, $v1, $a0-$a3.
#
_bt_print:
	addiu	$sp $sp -12
	sw	$ra 4($sp)
	sw	$a0 8($sp)
	sw	$a1 12($sp)
	bnez	$a2 _bt_print_repeat
	la	$a0 _msg_at
	jal	_err_cstr
	lw	$a0 12($sp)
	lw	$a0 12($a0)			# the body's name
	jal	_err_cstr
	la	$a0 _msg_open
	jal	_err_cstr
	lw	$a0 8($sp)
	jal	_ln_place
	la	$a0 _msg_close
	jal	_err_cstr
	b	_bt_print_done
_bt_print_repeat:
	sw	$a2 8($sp)
	la	$a0 _msg_bt_repeat
	jal	_err_cstr
	lw	$a0 8($sp)
	jal	_err_uint
	la	$a0 _msg_bt_times
	jal	_err_cstr
_bt_print_done:
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra

#
# _report_heap: when the heap figures were asked for, writes one line to the error stream:
# "heap: {H} bytes, allocated {A} bytes, collections {C}", H being the size the heap grew to
# (both semispaces with the collector), A the bytes of all allocations, C the collections.
# Changes $v0, $v1, $a0-$a3.
#
_report_heap:
	lw	$v0 _stats_wanted
	beqz	$v0 _report_heap_done
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	la	$a0 _msg_stats_heap
	jal	_err_cstr
	lw	$a0 _heap_top
	lw	$v0 _heap_lo
	subu	$a0 $a0 $v0
	jal	_err_uint
	la	$a0 _msg_stats_alloc
	jal	_err_cstr
	lw	$a0 _heap_alloc
	lw	$v0 _stat_mark
	subu	$a0 $a0 $v0
	lw	$v0 _stat_allocated
	addu	$a0 $a0 $v0
	jal	_err_uint
	la	$a0 _msg_stats_coll
	jal	_err_cstr
	lw	$a0 _stat_collections
	jal	_err_uint
	la	$a0 _msg_newline
	jal	_err_cstr
	lw	$ra 4($sp)
	addiu	$sp $sp 4
_report_heap_done:
	jr	$ra

#
# Heap allocation.
#

#
# _heap_take: extends the heap by $a0 bytes (a multiple of 8). Returns $v0 = its old end. Stops
# with "out of memory" when the engine has no memory for it. Changes $v0, $v1, $a0-$a3.
#
_heap_take:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	lw	$v0 _heap_top
	sw	$v0 8($sp)			# the old end
	addu	$a0 $v0 $a0
	sw	$a0 _heap_top
	jal	_sys_heap_grow
	bnez	$v0 _out_of_memory
	lw	$v0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	jr	$ra

#
# _heap_region: starts the heap where the layer puts it, and takes its first $a1 bytes (a
# multiple of 8). Returns $v0 = the heap's first byte. Changes $v0, $v1, $a0-$a3.
#
_heap_region:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$a1 8($sp)
	lw	$a0 _heap_limit
	jal	_sys_heap_init
	beqz	$v0 _out_of_memory
	sw	$v0 _heap_lo
	sw	$v0 _heap_top
	lw	$a0 8($sp)
	jal	_heap_take
	lw	$a1 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	jr	$ra

#
# _alloc: allocates $t0 bytes (a multiple of 4, the -1 word included) and writes the -1 word.
# Returns $v0 = the address after the -1 word, where the object goes. $a0 is kept as a root:
# when a collection moves it, $a0 refers to the new place. Changes $t0-$t9, $v0, $v1, $a1-$a3.
# When _MemMgr_TEST is set, the collector runs before every allocation.
# The routines that allocate most (Object.copy, _new_int, _new_string) do the part before
# _alloc_collect in place, and call _alloc_collect when it finds no room.
#
_alloc:
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t0
	lw	$t2 _alloc_end
	bgtu	$t1 $t2 _alloc_collect
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	addiu	$v0 $v0 4
	jr	$ra

#
# _alloc_collect: the rest of _alloc, when _alloc_end leaves no room for the $t0 bytes: runs the
# collector, then allocates them, or stops with "out of memory".
#
_alloc_collect:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$t0 _alloc_request
	move	$a1 $t0
	lw	$t1 _MemMgr_COLLECTOR
	jalr	$t1
	jal	_alloc_limit
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	lw	$t0 _alloc_request
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t0
	lw	$t2 _heap_end
	bgtu	$t1 $t2 _out_of_memory
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	addiu	$v0 $v0 4
	jr	$ra

#
# _alloc_limit: sets _alloc_end after the collector set up or changed the heap. Changes $t0, $t1.
#
_alloc_limit:
	lw	$t0 _heap_end
	lw	$t1 _MemMgr_TEST
	beqz	$t1 _alloc_limit_set
	move	$t0 $zero
_alloc_limit_set:
	sw	$t0 _alloc_end
	jr	$ra

#
# _new_int: a new Int object holding the value $a2. Returns it in $v0; $a0 is kept as a root
# (see _alloc). Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
_new_int:
	lw	$v0 _heap_alloc
	addiu	$t1 $v0 20			# -1 word, three header words, the value
	lw	$t2 _alloc_end
	bgtu	$t1 $t2 _new_int_collect
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	addiu	$v0 $v0 4
_new_int_fill:
	la	$t0 Int_protObj
	lw	$t1 0($t0)
	sw	$t1 0($v0)
	li	$t1 4
	sw	$t1 4($v0)
	lw	$t1 8($t0)
	sw	$t1 8($v0)
	sw	$a2 12($v0)
	jr	$ra
_new_int_collect:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$a2 _ni_value
	li	$t0 20
	jal	_alloc_collect
	lw	$a2 _ni_value
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	b	_new_int_fill

#
# _new_string: a new String object of length $a2, with a new Int for its length, for the caller
# to write its $a2 characters into: they are left as the heap held them; the NUL after them and
# the bytes up to the end of the object are 0. Returns it in $v0; $a0 is kept as a root (see
# _alloc).
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
# When the heap has room for both, the Int and the String are allocated together in place, the
# Int first, as the two allocations would have placed them.
#
_new_string:
	addiu	$t3 $a2 4
	srl	$t3 $t3 2
	addiu	$t3 $t3 4			# size in words: 4 + (length + 4) / 4
	sll	$t4 $t3 2
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t4
	addiu	$t1 $t1 24			# the Int's 20 bytes, the String's -1 word
	lw	$t2 _alloc_end
	bgtu	$t1 $t2 _new_string_collect
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	sw	$t2 20($v0)
	addiu	$v0 $v0 4
	la	$t0 Int_protObj
	lw	$t1 0($t0)
	sw	$t1 0($v0)
	li	$t1 4
	sw	$t1 4($v0)
	lw	$t1 8($t0)
	sw	$t1 8($v0)
	sw	$a2 12($v0)
	move	$t6 $v0				# the length
	addiu	$v0 $v0 20
_new_string_fill:
	la	$t0 String_protObj
	lw	$t1 0($t0)
	sw	$t1 0($v0)
	sw	$t3 4($v0)
	lw	$t2 8($t0)
	sw	$t2 8($v0)
	sw	$t6 12($v0)
	sll	$t1 $t3 2			# the word of the terminating NUL
	addu	$t1 $v0 $t1
	sw	$zero -4($t1)
	jr	$ra
_new_string_collect:
	addiu	$sp $sp -8
	sw	$ra 4($sp)
	sw	$zero 8($sp)
	sw	$t3 _ns_size
	jal	_new_int
	sw	$v0 8($sp)			# the length, kept as a root
	lw	$t0 _ns_size
	addiu	$t0 $t0 1
	sll	$t0 $t0 2			# bytes, the -1 word included
	jal	_alloc
	lw	$t3 _ns_size
	lw	$t6 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	b	_new_string_fill

#
# _copy_bytes: copies $a2 bytes from $a1 to $a3; four words at a time, then word by word, while
# both are word-aligned.
# Changes $a1-$a3, $t0.
#
_copy_bytes:
	or	$t0 $a1 $a3
	andi	$t0 $t0 3
	bnez	$t0 _copy_bytes_tail
	slti	$t0 $a2 16
	bnez	$t0 _copy_bytes_last_words
_copy_bytes_fours:
	lw	$t0 0($a1)
	sw	$t0 0($a3)
	lw	$t0 4($a1)
	sw	$t0 4($a3)
	lw	$t0 8($a1)
	sw	$t0 8($a3)
	lw	$t0 12($a1)
	sw	$t0 12($a3)
	addiu	$a1 $a1 16
	addiu	$a3 $a3 16
	addiu	$a2 $a2 -16
	slti	$t0 $a2 16
	beqz	$t0 _copy_bytes_fours
_copy_bytes_last_words:
	slti	$t0 $a2 4
	bnez	$t0 _copy_bytes_tail
_copy_bytes_words:
	lw	$t0 0($a1)
	sw	$t0 0($a3)
	addiu	$a1 $a1 4
	addiu	$a3 $a3 4
	addiu	$a2 $a2 -4
	slti	$t0 $a2 4
	beqz	$t0 _copy_bytes_words
_copy_bytes_tail:
	blez	$a2 _copy_bytes_done
_copy_bytes_byte:
	lbu	$t0 0($a1)
	sb	$t0 0($a3)
	addiu	$a1 $a1 1
	addiu	$a3 $a3 1
	addiu	$a2 $a2 -1
	bgtz	$a2 _copy_bytes_byte
_copy_bytes_done:
	jr	$ra

#
# Collector without collection: the heap only grows.
#

#
# _NoGC_Init: sets up a heap of _NOGC_FIRST bytes (less when the limit is lower).
# Changes $t0, $t1, $v0, $v1, $a0-$a3.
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
	jal	_alloc_limit
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _NoGC_Collect: $a1 = bytes needed, $a0 = the object being copied (left as it is). Makes room
# for the request by doubling the heap (or growing it by the request when that is larger),
# within the heap limit; stops with "out of memory" when the limit does not allow it. Moves
# nothing. Changes $t0-$t3, $v0, $v1, $a1-$a3.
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
	jal	_heap_take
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
# lower). Changes $t0, $t1, $v0, $v1, $a0-$a3.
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
	jal	_alloc_limit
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
# (8 bytes when S is 0) doubled until it holds twice that amount, within the heap limit. The
# live data stay where the flip put them, at the start d of the current space: the spaces become
# [d, d + S') and [d + S', d + 2S'), and the heap grows to d + 2S'. When d is the upper space,
# the lower one, at most half the new size, is left unused from then on.
# Changes $t0-$t5, $v0, $v1, $a0-$a3.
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
	bnez	$t3 _gc_grow_double
	li	$t3 8				# empty semispaces (a heap limit below 16)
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
	lw	$a0 _heap_top
	subu	$a0 $t1 $a0
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_heap_take
	lw	$ra 4($sp)
	addiu	$sp $sp 4
_gc_grow_done:
	jr	$ra

#
# _gc_evacuate: Cheney's copy. Forwards every stack word above $sp up to _stack_top, then scans
# the copied objects in order and forwards their reference fields. From-space is [$a0, $a1),
# to-space starts at $a2. Returns $v0 = the end of the copied objects.
# Changes $t0-$t9, $v0, $v1, $s0-$s6, $a0-$a3.
# Forwarding a word: when it refers to a from-space object (see the roots above), the word is
# replaced by the object's new address, the object being copied to $s2 on its first visit and
# its new address left behind in it; any other word is left as it is. This is done in the loop
# itself, without calls: a collection visits every word of the stack and of the live objects.
# Registers while it runs: $s0 lowest object address in from-space, $s1 end of from-space,
# $s2 next free byte of to-space, $s3 scan pointer, $s4-$s6 the Int, Bool and String tags,
# $t3 = -1, $t4 = _GC_FORWARDED, [$t5, $t6) the words left to forward.
#
_gc_evacuate:
	addiu	$s0 $a0 4
	move	$s1 $a1
	move	$s2 $a2
	move	$s3 $a2
	lw	$s4 _int_tag
	lw	$s5 _bool_tag
	lw	$s6 _string_tag
	li	$t3 -1
	li	$t4 _GC_FORWARDED
	addiu	$t5 $sp 4			# the stack roots
	lw	$t6 _stack_top
	addiu	$t6 $t6 4
_gc_evacuate_words:
	bgeu	$t5 $t6 _gc_evacuate_scan
	lw	$a0 0($t5)
	addiu	$t5 $t5 4
	bltu	$a0 $s0 _gc_evacuate_words
	bgeu	$a0 $s1 _gc_evacuate_words
	andi	$t0 $a0 3
	bnez	$t0 _gc_evacuate_words
	lw	$t0 -4($a0)
	bne	$t0 $t3 _gc_evacuate_words
	lw	$t0 0($a0)
	bne	$t0 $t4 _gc_evacuate_copy
	lw	$v0 4($a0)			# moved already: its new address
	sw	$v0 -4($t5)
	b	_gc_evacuate_words
_gc_evacuate_copy:
	lw	$t1 4($a0)			# size in words
	sll	$t1 $t1 2
	addu	$t2 $s2 $t1
	addiu	$t2 $t2 4			# the end of the copy, the -1 word included
	addiu	$a1 $a0 -4
	addiu	$v0 $s2 4			# the new address
_gc_evacuate_copy_word:
	lw	$t0 0($a1)
	sw	$t0 0($s2)
	addiu	$a1 $a1 4
	addiu	$s2 $s2 4
	bne	$s2 $t2 _gc_evacuate_copy_word
	sw	$t4 0($a0)			# leave the forwarding address behind
	sw	$v0 4($a0)
	sw	$v0 -4($t5)
	b	_gc_evacuate_words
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
	bne	$t9 $s6 _gc_evacuate_words
	addiu	$t6 $t7 16			# a String: only its length
	b	_gc_evacuate_words
_gc_evacuate_done:
	move	$v0 $s2
	jr	$ra

#
# _GenGC_Assign: $a1 = address of an attribute word just stored. The copying collector keeps no
# remembered set, so nothing happens. Changes nothing.
#
_GenGC_Assign:
	jr	$ra

#
# _gc_check: $a1 = an object reference. Returns when it is void or a well-formed object: a
# word-aligned address in the static data or in the heap, preceded by -1, with a tag below the
# number of classes and a size of at least 3; otherwise stops with "heap check failed".
# Changes only $a1 and $ra.
#
_gc_check:
	beqz	$a1 _gc_check_void
	sw	$t0 _chk_t0
	sw	$t1 _chk_t1
	andi	$t0 $a1 3
	bnez	$t0 _gc_check_bad
	addiu	$t1 $a1 8			# the end of the header words but the first
	la	$t0 _data_lo
	addiu	$t0 $t0 4
	bltu	$a1 $t0 _gc_check_heap
	lw	$t0 _static_end
	bleu	$t1 $t0 _gc_check_object
_gc_check_heap:
	lw	$t0 _heap_lo
	addiu	$t0 $t0 4
	bltu	$a1 $t0 _gc_check_bad
	lw	$t0 _heap_top
	bgtu	$t1 $t0 _gc_check_bad
_gc_check_object:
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
# Nearly every allocation of a program goes through here (each Int a computation makes is a
# copy), and calls are what an engine runs slowest: when the heap has room and no collection
# is due, the allocation is done in place (the fast path of _alloc), and so is the copy.
#
Object.copy:
	lw	$t0 4($a0)			# size in words
	sll	$t0 $t0 2
	addiu	$t0 $t0 4			# bytes, the -1 word included
	lw	$v0 _heap_alloc
	addu	$t1 $v0 $t0
	lw	$t2 _alloc_end
	bgtu	$t1 $t2 _copy_collect
	sw	$t1 _heap_alloc
	li	$t2 -1
	sw	$t2 0($v0)
	addiu	$v0 $v0 4
_copy_object:					# $t1 = the end of the new object
	lw	$t2 0($a0)			# the three header words
	sw	$t2 0($v0)
	lw	$t2 4($a0)
	sw	$t2 4($v0)
	lw	$t2 8($a0)
	sw	$t2 8($v0)
	addiu	$a1 $a0 12
	addiu	$a3 $v0 12
	beq	$a3 $t1 _copy_done
_copy_attribute:
	lw	$t2 0($a1)
	sw	$t2 0($a3)
	addiu	$a1 $a1 4
	addiu	$a3 $a3 4
	bne	$a3 $t1 _copy_attribute
_copy_done:
	move	$a0 $v0
	jr	$ra
_copy_collect:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_alloc_collect
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	lw	$t1 4($a0)			# $a0 may have moved: read it there
	sll	$t1 $t1 2
	addu	$t1 $v0 $t1
	b	_copy_object

#
# Object.abort: $a0 = the receiver. Reports "abort() called from class {class}" with the
# receiver's dynamic class, at the place of the call, and ends the program with status 1. Does
# not return.
#
Object.abort:
	move	$s7 $a0
	move	$v1 $ra
	move	$a0 $zero
	jal	_error_here
	la	$a0 _msg_abort
	jal	_err_cstr
	lw	$a0 0($s7)
	jal	_err_class_name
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
# Returns $a0 = the receiver and pops the argument. Changes $t9, $v0, $v1, $a1-$a3.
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
# Returns $a0 = the receiver and pops the argument. Changes $t9, $v0, $v1, $a1-$a3.
#
IO.out_int:
	move	$t9 $a0
	lw	$a0 4($sp)
	lw	$a0 12($a0)
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_print_int
	lw	$ra 4($sp)
	addiu	$sp $sp 8
	move	$a0 $t9
	jr	$ra

#
# Input. Standard input is read in blocks into _in_buf; _in_next and _in_end delimit the bytes
# not taken yet.
#

#
# _fill_input: when every byte read so far has been taken, reads the next block. Returns
# $v0 = 0 at the end of the input, otherwise not 0. Changes $v0, $v1, $a0-$a3.
#
_fill_input:
	lw	$v0 _in_next
	lw	$v1 _in_end
	bne	$v0 $v1 _fill_input_done
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	la	$a0 _in_buf
	li	$a1 _IN_BUF_BYTES
	jal	_sys_read
	la	$a0 _in_buf
	sw	$a0 _in_next
	addu	$a0 $a0 $v0
	sw	$a0 _in_end
	lw	$ra 4($sp)
	addiu	$sp $sp 4
_fill_input_done:
	jr	$ra

#
# _read_chunk: takes the next piece of the current input line, as much of it as _in_buf holds.
# Returns $v0 = its length, without the newline, and $v1 = its address in _in_buf; sets
# _in_done when the line has ended (newline read, or end of input). Changes $v0, $v1, $a0-$a3.
#
_read_chunk:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	li	$v0 1
	sw	$v0 _in_done
	jal	_fill_input
	lw	$v1 _in_next
	lw	$a1 _in_end
	move	$a0 $v1
	beqz	$v0 _read_chunk_done		# end of input: an empty piece
_read_chunk_scan:
	beq	$a0 $a1 _read_chunk_open
	lbu	$a2 0($a0)
	li	$a3 10
	beq	$a2 $a3 _read_chunk_line
	addiu	$a0 $a0 1
	b	_read_chunk_scan
_read_chunk_line:
	addiu	$a2 $a0 1			# the newline is taken too
	sw	$a2 _in_next
	li	$a2 1
	sw	$a2 _in_newline
	b	_read_chunk_done
_read_chunk_open:
	sw	$a0 _in_next			# the line goes on in the next block
	sw	$zero _in_done
_read_chunk_done:
	subu	$v0 $a0 $v1
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# _read_byte: takes the next byte of standard input. Returns $v0 = the byte, or -1 at the end of
# the input. Changes $v0, $v1, $a0-$a3.
#
_read_byte:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	jal	_fill_input
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	beqz	$v0 _read_byte_end
	lw	$v1 _in_next
	lbu	$v0 0($v1)
	addiu	$v1 $v1 1
	sw	$v1 _in_next
	jr	$ra
_read_byte_end:
	li	$v0 -1
	jr	$ra

#
# IO.in_string: $a0 = the receiver. Reads one line of standard input. Returns $a0 = a new
# String with the line's characters, without the newline and a carriage return before it; the
# empty string at end of input.
# A line longer than a block is read in pieces, each kept on the stack as a String until the
# last one is read, then joined once. Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
IO.in_string:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	sw	$zero _in_pieces
	sw	$zero _in_length
	sw	$zero _in_newline
_in_string_piece:
	jal	_read_chunk
	sw	$v1 _in_piece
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
	lw	$a1 _in_piece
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
	lw	$t0 _in_newline			# a line ended by "\r\n" loses its '\r'
	beqz	$t0 _in_string_return
	lw	$t1 12($a0)			# the length, an Int of the string's own
	lw	$t2 12($t1)
	beqz	$t2 _in_string_return
	addu	$t3 $a0 $t2
	lbu	$t4 15($t3)			# the last character, at 16 + length - 1
	li	$t5 13
	bne	$t4 $t5 _in_string_return
	sb	$zero 15($t3)
	addiu	$t2 $t2 -1
	sw	$t2 12($t1)
_in_string_return:
	lw	$t0 _in_pieces
	sll	$t0 $t0 2
	addu	$sp $sp $t0
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra

#
# IO.in_int: $a0 = the receiver. Reads one line of standard input. Returns $a0 = a new Int with
# the integer at the start of the line: blanks and tabs skipped, an optional '+' or '-', then
# decimal digits; 0 when there are none, or at end of input. The rest of the line is skipped.
# A number that no Int holds stops the program with "input number out of range".
# Changes $t0-$t9, $v0, $v1, $a1-$a3.
#
IO.in_int:
	addiu	$sp $sp -4
	sw	$ra 4($sp)
	move	$t7 $zero			# the magnitude
	li	$t8 2147483647			# the largest magnitude (one more after a '-')
	li	$t9 10				# the newline
	jal	_read_byte
_in_int_blanks:
	li	$t0 32				# ' '
	beq	$v0 $t0 _in_int_blank
	li	$t0 9				# '\t'
	bne	$v0 $t0 _in_int_sign
_in_int_blank:
	jal	_read_byte
	b	_in_int_blanks
_in_int_sign:
	li	$t0 43				# '+'
	beq	$v0 $t0 _in_int_signed
	li	$t0 45				# '-'
	bne	$v0 $t0 _in_int_digits
	addiu	$t8 $t8 1
_in_int_signed:
	jal	_read_byte
_in_int_digits:
	addiu	$t0 $v0 -48
	bltz	$t0 _in_int_rest
	bgt	$t0 9 _in_int_rest
	bgtu	$t7 214748364 _in_int_range	# ten times it would be too large
	sll	$t1 $t7 3
	addu	$t1 $t1 $t7
	addu	$t1 $t1 $t7			# 10 times
	addu	$t7 $t1 $t0
	bgtu	$t7 $t8 _in_int_range
	jal	_read_byte
	b	_in_int_digits
_in_int_rest:
	beq	$v0 $t9 _in_int_make		# skip the rest of the line
	bltz	$v0 _in_int_make
	jal	_read_byte
	b	_in_int_rest
_in_int_make:
	li	$t0 2147483647
	bleu	$t8 $t0 _in_int_new
	subu	$t7 $zero $t7			# after a '-'
_in_int_new:
	move	$a2 $t7
	move	$a0 $zero
	jal	_new_int
	move	$a0 $v0
	lw	$ra 4($sp)
	addiu	$sp $sp 4
	jr	$ra
_in_int_range:
	lw	$ra 4($sp)			# the error's place is the call
	addiu	$sp $sp 4
	la	$a0 _msg_range
	j	_runtime_error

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
# Reports "{file}:{line}: runtime error: dispatch on void" and ends with status 1.
#
_dispatch_abort:
	la	$s7 _msg_dispatch
	b	_void_abort

#
# _case_abort2: $a0 = the string constant of the source file name, $t1 = the line number.
# Reports "{file}:{line}: runtime error: case on void" and ends with status 1.
#
_case_abort2:
	la	$s7 _msg_casevoid
#
# _void_abort: reports "{file}:{line}: runtime error: {text at $s7}" for the file name $a0 and
# line $t1, and ends with status 1.
#
_void_abort:
	move	$t0 $t1
	move	$v1 $ra
	jal	_error_here
	move	$a0 $s7
	j	_error_message

#
# _case_abort: $t2 = the class tag of a case's value. Reports "runtime error: no case branch
# matches class {class}" and ends with status 1.
#
_case_abort:
	move	$s7 $t2
	move	$v1 $ra
	move	$a0 $zero
	jal	_error_here
	la	$a0 _msg_prefix
	jal	_err_cstr
	la	$a0 _msg_nocase
	jal	_err_cstr
	move	$a0 $s7
	jal	_err_class_name
	j	_error_end
