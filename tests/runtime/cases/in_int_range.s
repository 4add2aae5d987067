# IO.in_int stops the program with "input number out of range" at a number that no Int holds,
# one past either limit or far beyond, whatever blanks and sign come before it. The input of
# each variant is one number; the value read is printed when it fits.
#@ modes: nogc
	.text
Main.main:
	addiu	$sp $sp -12
	sw	$fp 12($sp)
	sw	$s0 8($sp)
	sw	$ra 4($sp)
	addiu	$fp $sp 4
	move	$s0 $a0
	jal	IO.in_int
	jal	t_print_int
	jal	t_newline
	lw	$fp 12($sp)
	lw	$s0 8($sp)
	lw	$ra 4($sp)
	addiu	$sp $sp 12
	jr	$ra
