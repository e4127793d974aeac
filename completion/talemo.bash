# Bash completion for the Talemo programs, installed once under each
# program's name (bash-completion loads the file of the command at hand).
#
# A database is offered by its name alone, NAME for NAME.UPD, NAME.NDX or
# NAME.DBC in the directory being completed, since every program takes
# NAME; folders are offered so that a path can be walked. TALEMO also
# offers the names of the shelf (`TALEMO --shelf`, any letter case typed).
# After TALEMO NAME the titles of the database are offered, from
# `TALEMO --titles NAME`. TAL_IMP offers Markdown files and folders (any
# file after --man, whose inputs are mostly page names).

# The databases whose name starts with $1: for TAL_CRE those with a
# source, else those with an index or an archive (the letter case of the
# extension as it is on the disk).
_talemo_databases() {
  local cur=$1 wanted=$2 file name
  local -A seen=()
  local IFS=$'\n'
  for file in $(compgen -f -- "$cur"); do
    [[ -d $file ]] && continue
    case ${file##*.} in
      [uU][pP][dD]) [[ $wanted == source ]] || continue ;;
      [nN][dD][xX] | [dD][bB][cC]) [[ $wanted == database ]] || continue ;;
      *) continue ;;
    esac
    name=${file%.*}
    [[ -n ${seen[$name]} ]] && continue
    seen[$name]=1
    COMPREPLY+=("$name")
  done
  for file in $(compgen -d -- "$cur"); do
    COMPREPLY+=("$file/")
  done
}

# The databases of the shelf whose name starts with $2 (letters compared in
# capitals), from the first column of `$1 --shelf`; none for a path.
_talemo_shelf() {
  local program=$1 cur=$2 name rest have
  local upper=${cur^^}
  [[ $cur == */* ]] && return
  while IFS=$'\t' read -r name rest; do
    [[ -n $name && ${name^^} == "$upper"* ]] || continue
    for have in "${COMPREPLY[@]}"; do
      [[ $have == "$name" ]] && continue 2
    done
    COMPREPLY+=("$name")
  done < <("$program" --shelf 2>/dev/null)
}

# The titles of the database $2 that start with $3 (letters compared in
# capitals, as TALEMO compares them), each as one word for the shell.
_talemo_titles() {
  local program=$1 database=$2 cur=$3 number title
  local upper=${cur^^}
  while IFS=$'\t' read -r number title; do
    [[ -n $title && ${title^^} == "$upper"* ]] && COMPREPLY+=("$(printf '%q' "$title")")
  done < <("$program" --titles "$database" 2>/dev/null)
}

# TAL_IMP's inputs that start with $1: folders, and Markdown files, or
# every file once --man is among the words.
_talemo_inputs() {
  local cur=$1 file any=0
  [[ " ${COMP_WORDS[*]} " == *" --man "* ]] && any=1
  local IFS=$'\n'
  for file in $(compgen -f -- "$cur"); do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file/")
    elif ((any)) || [[ ${file,,} == *.md ]]; then
      COMPREPLY+=("$file")
    fi
  done
}

# The words before the one being completed that are no options.
_talemo_operands() {
  local i
  _talemo_words=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --description | --charset | --theme | --jobs) ((i++)) ;;
      --*) ;;
      *) _talemo_words+=("${COMP_WORDS[i]}") ;;
    esac
  done
}

_talemo_complete() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local options
  COMPREPLY=()
  case ${program##*/} in
    TAL_CRE) options="--check --strict --install --description --charset --help --version" ;;
    TAL_UPD) options="--force --charset --help --version" ;;
    TAL_WEB) options="--force --numbered-pages --theme --help --version" ;;
    TALEMO) options="--titles --shelf -k -K --count --fit --help --version" ;;
    TAL_IMP) options="--markdown --man --build --install --jobs --help --version" ;;
  esac
  case $prev in
    --charset)
      mapfile -t COMPREPLY < <(compgen -W "CP437 UTF-8" -- "$cur")
      return
      ;;
    --theme)
      mapfile -t COMPREPLY < <(compgen -W "default dos" -- "$cur")
      return
      ;;
    --description | --jobs) return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  _talemo_operands
  local count=${#_talemo_words[@]}
  compopt -o filenames -o nospace 2>/dev/null
  case ${program##*/} in
    TAL_CRE) ((count == 0)) && _talemo_databases "$cur" source ;;
    TAL_IMP) _talemo_inputs "$cur" ;;
    TAL_UPD) ((count == 0)) && _talemo_databases "$cur" database ;;
    TAL_WEB)
      if ((count == 0)); then
        _talemo_databases "$cur" database
      elif ((count == 1)); then
        mapfile -t COMPREPLY < <(compgen -d -S / -- "$cur")
      fi
      ;;
    TALEMO)
      if ((count == 0)); then
        _talemo_databases "$cur" database
        _talemo_shelf "$program" "$cur"
      else
        # A title is no file name: shown whole, a blank after it.
        compopt +o filenames +o nospace 2>/dev/null
        [[ " ${COMP_WORDS[*]} " == *" --titles "* ]] ||
          _talemo_titles "$program" "${_talemo_words[0]}" "$cur"
      fi
      ;;
  esac
}

complete -F _talemo_complete TAL_CRE TAL_UPD TAL_WEB TALEMO TAL_IMP
